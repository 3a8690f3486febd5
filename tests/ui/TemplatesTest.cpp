// The four page templates as the window layer builds them: every control
// there, the indicators grey, the tab stops, places in pixels, and no text
// cut off by its label.
#include "Platform.h"
#include "ResourceTable.h"
#include "DialogUnits.h"
#include "Resources.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLabel>
#include <QWidget>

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
};

const TemplateCase kCases[] = {
    {106, "Program", 7, {1065}, {1000, 1065}},
    {108, "Audio 01", 48,
     {1024, 1025, 1026, 1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037, 1038, 1059, 1060, 1061, 1020, 1021, 1022,
      1023},
     {1064}},
    {109, "Video 01", 15, {1007, 1041, 1039, 1040}, {1056}},
    {110, "System", 16, {1042, 1043, 1044, 1045}, {1050, 1051, 1020, 1052}},
};

class TemplatesTest : public testing::TestWithParam<TemplateCase> {};

void PrintTo(const TemplateCase& c, std::ostream* os) { *os << "template " << c.nID; }

} // namespace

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

    DialogUnits units(6, 13);
    for (size_t i = 0; i < c.nControls; ++i) {
        const DialogControl& ctl = t->controls[i];
        QWidget* w = children[qsizetype(i)];  // template order is creation order
        bool bDisabled = c.disabled.count(ctl.nID) > 0;
        EXPECT_EQ(w->isEnabled(), !bDisabled) << c.nID << " control " << ctl.nID;
        EXPECT_EQ(w->focusPolicy() == Qt::StrongFocus, c.tabStops.count(ctl.nID) > 0) << ctl.nID;
        QRect place = units.Map(ctl.x, ctl.y, ctl.cx, ctl.cy);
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
    const DialogTemplate* t = FindDialogTemplate(109);
    EXPECT_TRUE(t->bExtended);
    EXPECT_EQ(t->nWeight, 400);
    const DialogControl& box = t->controls[4];
    EXPECT_EQ(box.nID, 1007);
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
