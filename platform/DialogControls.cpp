// SPDX-License-Identifier: MIT
#include "DialogControls.h"

#include "BitmapOnPalette.h"
#include "CComboBox.h"
#include "CListCtrl.h"
#include "CProgressCtrl.h"

#include "EtchedLine.h"
#include "FitLabelText.h"
#include "GreyFrame.h"
#include "GroupBox.h"
#include "Messages.h"
#include "ResourceTable.h"
#include "WindowStyles.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

QWidget* CreateStatic(const DialogControl& c, QWidget* parent, QRect& place) {
    switch (c.dwStyle & SS_TYPEMASK) {
    case SS_BITMAP: {
        // The colour of the first pixel is the bitmap's background: the page
        // shows through it and through the edges of the drawing, whatever
        // colour the palette gives the page.
        const QPixmap pixmap = LoadBitmap(c.nBitmap);
        auto* label = new BitmapLabel(pixmap.toImage(), parent);
        label->setAccessibleName(QString::fromUtf8(BitmapName(c.nBitmap)));
        // A bitmap static takes the size of its bitmap.
        if (!pixmap.isNull()) place.setSize(pixmap.size());
        return label;
    }
    case SS_ETCHEDHORZ: return new EtchedLine(parent);
    case SS_GRAYFRAME: return new GreyFrame((c.dwExStyle & WS_EX_STATICEDGE) != 0, parent);
    default: {
        auto* label = new QLabel(QString::fromUtf8(c.pszText), parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Words wrap where the label has room for more lines; a one-line
        // label would only hide its wrapped words below its edge.
        label->setWordWrap(place.height() >= 2 * QFontMetrics(parent->font()).height() &&
                           !QString::fromUtf8(c.pszText).contains(QLatin1Char('\n')));
        return label;
    }
    }
}

QWidget* CreateButton(const DialogControl& c, CWnd* pDialog, QWidget* parent) {
    if ((c.dwStyle & BS_TYPEMASK) == BS_GROUPBOX) return new GroupBox(QString::fromUtf8(c.pszText), parent);
    auto* button = new QPushButton(QString::fromUtf8(c.pszText), parent);
    int nID = c.nID;
    // Return on the focused button presses it; elsewhere Return is the
    // sheet's default button.
    button->setAutoDefault(true);
    QObject::connect(button, &QPushButton::clicked, button,
                     [pDialog, nID] { pDialog->SendMessage(WM_COMMAND, MakeCommandParam(nID, BN_CLICKED)); });
    return button;
}

QWidget* CreateEdit(const DialogControl& c, QWidget* parent) {
    bool bReadOnly = (c.dwStyle & ES_READONLY) != 0;
    bool bFramed = (c.dwStyle & WS_BORDER) || (c.dwExStyle & WS_EX_STATICEDGE);
    if (c.dwStyle & ES_MULTILINE) {
        auto* edit = new QPlainTextEdit(QString::fromUtf8(c.pszText), parent);
        edit->setReadOnly(bReadOnly);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setVerticalScrollBarPolicy((c.dwStyle & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (c.dwExStyle & WS_EX_STATICEDGE) {
            edit->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            edit->setLineWidth(1);
        } else if (!bFramed) {
            edit->setFrameStyle(QFrame::NoFrame);
        }
        edit->document()->setDocumentMargin(1);
        edit->setAcceptDrops(false);
        return edit;
    }
    auto* edit = new QLineEdit(QString::fromUtf8(c.pszText), parent);
    edit->setReadOnly(bReadOnly);
    edit->setFrame(bFramed);
    edit->setTextMargins(0, 0, 0, 0);
    edit->setAcceptDrops(false);
    return edit;
}

// The list's text is its name for screen readers; it has no caption. A
// new current row tells the dialog, which may say more of it elsewhere.
QWidget* CreateList(const DialogControl& c, CWnd* pDialog, QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setItemsExpandable(false);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree->setAccessibleName(QString::fromUtf8(c.pszText));
    tree->setAcceptDrops(false);
    tree->headerItem()->setText(0, QString());
    int nID = c.nID;
    QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                     [pDialog, nID] { pDialog->SendMessage(WM_COMMAND, MakeCommandParam(nID, LVN_ITEMCHANGED)); });
    return tree;
}

// Like the list, named by its text.
QWidget* CreateProgress(const DialogControl& c, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setAccessibleName(QString::fromUtf8(c.pszText));
    return bar;
}

// Named by its text like the list; the user's pick (not the program's)
// tells the dialog, as a button's click does.
QWidget* CreateCombo(const DialogControl& c, CWnd* pDialog, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    combo->setAccessibleName(QString::fromUtf8(c.pszText));
    combo->setAcceptDrops(false);
    int nID = c.nID;
    QObject::connect(combo, &QComboBox::activated, combo,
                     [pDialog, nID] { pDialog->SendMessage(WM_COMMAND, MakeCommandParam(nID, CBN_SELCHANGE)); });
    return combo;
}

}  // namespace

std::unique_ptr<CWnd> CreateControl(const DialogControl& c, CWnd* pDialog, const DialogUnits& units) {
    QWidget* parent = pDialog->GetWidget();
    QRect place = units.Map(c.x, c.y, c.cx, c.cy);
    QWidget* w = nullptr;
    switch (c.nClass) {
    case ControlClass::Static: w = CreateStatic(c, parent, place); break;
    case ControlClass::Button: w = CreateButton(c, pDialog, parent); break;
    case ControlClass::Edit: w = CreateEdit(c, parent); break;
    case ControlClass::List: w = CreateList(c, pDialog, parent); break;
    case ControlClass::Progress: w = CreateProgress(c, parent); break;
    case ControlClass::Combo: w = CreateCombo(c, pDialog, parent); break;
    }
    w->setGeometry(place);
    w->setFixedSize(place.size());
    w->setEnabled(!(c.dwStyle & WS_DISABLED));
    w->setFocusPolicy((c.dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
    // Statics and frames take no clicks: what lies under them (the user-data
    // box under the "Flags" group) stays usable, and drops reach the sheet.
    bool bPassive = c.nClass == ControlClass::Static ||
                    (c.nClass == ControlClass::Button && (c.dwStyle & BS_TYPEMASK) == BS_GROUPBOX);
    if (bPassive) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Texts and push buttons paint their own rectangle first, so that a
    // control that repaints itself (a new text, a press, a hover) does not
    // repaint the page under it: the page's paint handler would run and could
    // undo what the control just showed. A static text is drawn that way
    // whatever its extended style, so the lines of a frame under it stop at
    // its rectangle instead of striking through its text.
    bool bTextOrPush =
        (c.nClass == ControlClass::Static && qobject_cast<QLabel*>(w) && (c.dwStyle & SS_TYPEMASK) != SS_BITMAP) ||
        qobject_cast<QPushButton*>(w);
    if (bTextOrPush) {
        w->setBackgroundRole(QPalette::Window);
        w->setAutoFillBackground(true);
    }
    w->setVisible((c.dwStyle & WS_VISIBLE) != 0);
    if (auto* label = qobject_cast<QLabel*>(w); label && label->pixmap().isNull()) FitLabelText(label);

    std::unique_ptr<CWnd> pControl;
    if (c.nClass == ControlClass::List) pControl = std::make_unique<CListCtrl>();
    else if (c.nClass == ControlClass::Progress) pControl = std::make_unique<CProgressCtrl>();
    else if (c.nClass == ControlClass::Combo) pControl = std::make_unique<CComboBox>();
    else pControl = std::make_unique<CWnd>();
    pControl->AttachWidget(w, c.nID);
    return pControl;
}
