// SPDX-License-Identifier: MIT
// A window made from a dialog template.
#pragma once

#include "CWnd.h"
#include "DialogTemplate.h"

#include <QSize>

class QWidget;

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Runs once the window and its controls exist: copies the members to the
    // controls (UpdateData(FALSE)).
    virtual BOOL OnInitDialog();

    UINT GetTemplateID() const { return m_nIDTemplate; }
    const DialogTemplate* GetTemplate() const;
    // The template's size in pixels of its font.
    QSize GetTemplateSize() const;

protected:
    // Makes the window inside pParent: WM_CREATE first (a result of -1 stops
    // the window, which is then destroyed again), then the controls in
    // template order, then OnInitDialog. False when the window was stopped
    // or the template is missing.
    bool CreateFromTemplate(QWidget* pParent);
    // WM_DESTROY, then the window and its controls go. The object stays.
    void DestroyDialogWindow();

    CWnd* m_pParentWnd;

private:
    UINT m_nIDTemplate;
};
