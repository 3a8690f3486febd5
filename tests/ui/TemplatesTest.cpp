// SPDX-License-Identifier: MIT
// The four page templates as the window layer builds them: every control
// there, the indicators grey, the tab stops, places in pixels, and no text
// cut off by its label.
#include "Platform.h"
#include "ResourceTable.h"
#include "Resources.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLabel>
#include <QWidget>

#include <iterator>
#include <set>

namespace {

// A page made outside a sheet, to look at its window.
class Probe : public CPropertyPage {
public:
    explicit Probe(int nID) : CPropertyPage(UINT(nID)) {}
    bool Create(QWidget* pParent) { return CreateFromTemplate(pParent); }
};

struct TemplateCase {
    int nID;
    const char* pszCaption;
    size_t nControls;
    std::set<int> disabled;  // controls that start grey
    std::set<int> tabStops;
    const QRect* pPlaces;  // in template order
};

// Each control's place in pixels (left, top, width, height), worked out once
// from the templates' dialog units: the page font's base units are 6 x 13
// pixels, so a unit is 6/4 pixel across and 13/8 down, rounded half up, and
// a rectangle maps its two corners: left = (x*6 + 2) / 4, top = (y*13 + 4) / 8,
// right = ((x + cx)*6 + 2) / 4, bottom = ((y + cy)*13 + 4) / 8. The System
// page's "1.53 Mbit/s" at 43, 99, 49, 8: left 260/4 = 65, top 1291/8 = 161,
// right 554/4 = 138 (width 73), bottom 1395/8 = 174 (height 13).
const QRect kPlaces106[] = {
    {75, 15, 60, 13},   {11, 11, 57, 25},   {77, 68, 138, 13}, {36, 91, 255, 13},
    {29, 114, 255, 13}, {11, 223, 199, 16}, {11, 167, 57, 25},
};
const QRect kPlaces108[] = {
    {198, 36, 60, 13},    {269, 36, 12, 13},  {281, 36, 12, 13},  {296, 36, 12, 13},  {233, 83, 63, 13},
    {237, 99, 57, 13},    {206, 145, 28, 13}, {206, 161, 33, 13}, {206, 177, 64, 13}, {206, 203, 58, 13},
    {209, 219, 12, 13},   {221, 219, 12, 13}, {233, 219, 12, 13}, {249, 219, 12, 13}, {267, 219, 30, 13},
    {197, 125, 108, 114}, {14, 229, 12, 13},  {8, 167, 13, 13},   {8, 138, 13, 13},   {2, 104, 19, 13},
    {2, 73, 19, 13},      {2, 39, 19, 13},    {2, 8, 19, 13},     {21, 13, 8, 2},     {21, 46, 8, 1},
    {21, 78, 8, 2},       {21, 109, 8, 2},    {21, 143, 8, 2},    {21, 174, 8, 2},    {21, 206, 8, 2},
    {21, 236, 8, 1},      {59, 8, 43, 13},    {48, 13, 8, 2},     {110, 11, 195, 15}, {8, 200, 13, 13},
    {65, 94, 72, 13},     {138, 89, 47, 23},  {59, 76, 133, 43},  {197, 55, 54, 13},  {257, 55, 12, 13},
    {272, 55, 12, 13},    {288, 55, 17, 13},  {99, 125, 92, 96},  {108, 143, 45, 13}, {108, 159, 36, 13},
    {108, 177, 41, 13},   {108, 192, 63, 13}, {26, 7, 24, 232},
};
const QRect kPlaces109[] = {
    {228, 42, 71, 57},    {288, 62, 23, 13}, {252, 37, 24, 13},  {110, 11, 195, 15}, {203, 180, 97, 54},
    {204, 163, 51, 13},   {146, 59, 76, 13}, {236, 62, 43, 13},  {237, 124, 56, 13}, {237, 143, 30, 13},
    {198, 107, 107, 132}, {65, 161, 72, 13}, {138, 156, 47, 23}, {59, 143, 133, 42}, {144, 76, 77, 13},
};
const QRect kPlaces110[] = {
    {110, 11, 195, 15}, {65, 161, 73, 13},  {143, 156, 46, 23}, {210, 94, 68, 13},
    {210, 119, 68, 13}, {282, 91, 23, 20},  {282, 115, 23, 20}, {219, 163, 59, 13},
    {219, 179, 30, 13}, {219, 195, 51, 13}, {219, 211, 51, 13}, {207, 141, 98, 98},
    {59, 143, 136, 42}, {168, 72, 111, 13}, {282, 67, 23, 19},  {144, 37, 161, 26},
};

static_assert(std::size(kPlaces106) == 7 && std::size(kPlaces108) == 48 && std::size(kPlaces109) == 15 &&
              std::size(kPlaces110) == 16);

const TemplateCase kCases[] = {
    {IDD_PROGRAM_PAGE, "Program", 7, {IDC_PLAY}, {IDC_OPEN, IDC_PLAY}, kPlaces106},
    {IDD_AUDIO_PAGE,
     "Audio 01",
     48,
     {IDC_LAYER_I, IDC_LAYER_II, IDC_LAYER_III, IDC_MONO, IDC_STEREO, IDC_DUAL, IDC_JOINT, IDC_BANDS_4, IDC_BANDS_8,
      IDC_BANDS_12, IDC_BANDS_16, IDC_BANDS, IDC_STD_1, IDC_STD_2, IDC_STD_25, IDC_COPYRIGHT, IDC_ORIGINAL, IDC_PADDING,
      IDC_PROTECTION},
     {IDC_AUDIO_UNIT},
     kPlaces108},
    {IDD_VIDEO_PAGE,
     "Video 01",
     15,
     {IDC_USER_DATA, IDC_USER_DATA_LABEL, IDC_LOAD_MATRIX, IDC_VIDEO_CSPS},
     {IDC_VIDEO_UNIT},
     kPlaces109},
    {IDD_SYSTEM_PAGE,
     "System",
     16,
     {IDC_FIXED, IDC_SYSTEM_CSPS, IDC_AUDIO_LOCK, IDC_VIDEO_LOCK},
     {IDC_SYSTEM_UNIT, IDC_AUDIO_BOUND, IDC_VIDEO_BOUND, IDC_STREAM_COUNT},
     kPlaces110},
};

class TemplatesTest : public testing::TestWithParam<TemplateCase> {};

void PrintTo(const TemplateCase& c, std::ostream* os) { *os << "template " << c.nID; }

}  // namespace

TEST_P(TemplatesTest, BuildsEveryControlInItsStateAndPlace) {
    const TemplateCase& c = GetParam();
    const DialogTemplate* t = FindDialogTemplate(c.nID);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->pszCaption, c.pszCaption);
    EXPECT_EQ(t->controls.size(), c.nControls);
    EXPECT_EQ(t->cx, 210);
    EXPECT_EQ(t->cy, 154);

    QWidget parent;
    Probe page(c.nID);
    ASSERT_TRUE(page.Create(&parent));
    EXPECT_EQ(page.GetWidget()->size(), QSize(315, 250));
    QList<QWidget*> children = page.GetWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(size_t(children.size()), c.nControls);

    for (size_t i = 0; i < c.nControls; ++i) {
        const DialogControl& ctl = t->controls[i];
        QWidget* w = children[qsizetype(i)];  // template order is creation order
        bool bDisabled = c.disabled.count(ctl.nID) > 0;
        EXPECT_EQ(w->isEnabled(), !bDisabled) << c.nID << " control " << ctl.nID;
        EXPECT_EQ(w->focusPolicy() == Qt::StrongFocus, c.tabStops.count(ctl.nID) > 0) << ctl.nID;
        const QRect place = c.pPlaces[i];
        EXPECT_EQ(w->pos(), place.topLeft()) << c.nID << " #" << i + 1;
        if ((ctl.dwStyle & SS_TYPEMASK) == SS_BITMAP && ctl.nClass == ControlClass::Static) {
            // A bitmap static takes the size of its bitmap.
            EXPECT_EQ(w->size(), QSize(195, 14));
            continue;
        }
        EXPECT_EQ(w->size(), place.size()) << c.nID << " #" << i + 1;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(label->text().toStdString(), ctl.pszText);
            // Every line fits the label's width and all lines its height.
            QFontMetricsF fm(label->font());
            QStringList lines = label->text().split('\n');
            for (const QString& line : lines)
                EXPECT_LE(fm.horizontalAdvance(line), label->width()) << line.toStdString();
            EXPECT_LE(lines.size() * fm.height(), label->height() + 0.5) << ctl.pszText;
        }
        if (ctl.nID != IDC_STATIC) {
            EXPECT_EQ(page.GetDlgItem(ctl.nID)->GetWidget(), w);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, TemplatesTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::to_string(info.param.nID); });

TEST(TemplatesTest, VideoTemplateIsExtendedAndItsUserDataBoxMultiLineReadOnly) {
    const DialogTemplate* t = FindDialogTemplate(IDD_VIDEO_PAGE);
    EXPECT_TRUE(t->bExtended);
    EXPECT_EQ(t->nWeight, 400);
    const DialogControl& box = t->controls[4];
    EXPECT_EQ(box.nID, IDC_USER_DATA);
    EXPECT_EQ(box.dwStyle & (ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_BORDER),
              ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL);
    EXPECT_EQ(box.dwExStyle, WS_EX_STATICEDGE);
    EXPECT_EQ(t->controls[0].dwExStyle, WS_EX_STATICEDGE);
    EXPECT_EQ(t->controls[1].dwExStyle, WS_EX_TRANSPARENT);
    for (int id : {106, 108, 109, 110}) {
        EXPECT_EQ(FindDialogTemplate(id)->dwStyle, WS_CHILD | WS_DISABLED | WS_CAPTION | DS_SETFONT);
        EXPECT_STREQ(FindDialogTemplate(id)->pszFaceName, "MS Sans Serif");
    }
}
