// SPDX-License-Identifier: MIT
#include "CDiscPage.h"

#include "CMother.h"
#include "DiscTexts.h"
#include "Globals.h"
#include "Resources.h"

#include <string>

const CRuntimeClass CDiscPage::classCDiscPage = {"CDiscPage", &CreateObjectOf<CDiscPage>, &CObject::classCObject};

CDiscPage::CDiscPage() : CPropertyPage(IDD_DISC_PAGE) {}

CDiscPage::~CDiscPage() = default;

const MessageMap& CDiscPage::GetThisMessageMap() {
    static const MessageMap map(&CPropertyPage::GetThisMessageMap(),
                                {
                                    MapCommand(IDC_DISC_TARGET, &CDiscPage::OnTargetChange, CBN_SELCHANGE),
                                    MapCommand(IDC_DISC_RULES, &CDiscPage::OnRuleChange, LVN_ITEMCHANGED),
                                });
    return map;
}

BOOL CDiscPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_DISC_TARGET))) {
        for (DiscTarget t : kDiscTargets) pCombo->AddString(DiscTargetName(t));
        pCombo->SetCurSel(g_pSheet ? DiscTargetIndex(g_pSheet->m_discTarget) : 0);
    }
    m_bColumns = false;
    if (g_pSheet) m_shownState = g_pSheet->FilePass().GetState();
    ShowVerdict();
    ShowFilePass();
    return TRUE;
}

void CDiscPage::ShowVerdict() {
    auto* pList = dynamic_cast<CListCtrl*>(GetDlgItem(IDC_DISC_RULES));
    if (!pList || !g_pSheet) return;
    const DiscVerdict verdict = g_pSheet->CheckOpenFile();
    if (CWnd* pLine = GetDlgItem(IDC_DISC_VERDICT))
        pLine->SetWindowText(DiscVerdictText(verdict, g_pSheet->m_discTarget).c_str());
    const int nRow = pList->GetSelectionMark();
    const auto columns = [pList] {
        pList->InsertColumn(0, "Rule");
        pList->InsertColumn(1, "Result");
        pList->InsertColumn(2, "Measured");
        pList->InsertColumn(3, "Limit");
    };
    if (!m_bColumns) columns();
    m_bColumns = true;
    pList->DeleteAllItems();
    for (const DiscRule& rule : verdict.rules) {
        const int n = pList->InsertItem(pList->GetItemCount(), rule.strName.c_str());
        pList->SetItemText(n, 1, RuleResultMark(rule.result).c_str());
        pList->SetItemText(n, 2, rule.strMeasured.c_str());
        pList->SetItemText(n, 3, rule.strLimit.c_str());
        pList->SetItemToolTip(n, rule.strText.c_str());
    }
    if (verdict.rules.empty()) pList->InsertItem(0, "(no rules)");
    columns();  // fitted to the rows
    // The limit stays in sight: a long rule name or figure is cut short
    // (the line below the list gives it whole).
    CRect rcList;
    pList->GetClientRect(&rcList);
    const int nWidth = int(rcList.Width());
    for (int nCol : {0, 2})
        if (pList->GetColumnWidth(nCol) > nWidth * 3 / 10) pList->SetColumnWidth(nCol, nWidth * 3 / 10);
    // The first rule that fails is made current, its text shown below;
    // without one, the row the user was on stays.
    int nCurrent = nRow >= 0 && nRow < pList->GetItemCount() ? nRow : 0;
    for (size_t i = 0; i < verdict.rules.size(); ++i)
        if (verdict.rules[i].result == RuleResult::Fail) {
            nCurrent = int(i);
            break;
        }
    pList->SetSelectionMark(nCurrent);
    OnRuleChange();
}

void CDiscPage::OnRuleChange() {
    auto* pList = dynamic_cast<CListCtrl*>(GetDlgItem(IDC_DISC_RULES));
    CWnd* pText = GetDlgItem(IDC_DISC_RULE_TEXT);
    if (!pList || !pText || !g_pSheet) return;
    const DiscVerdict verdict = g_pSheet->CheckOpenFile();
    const int nRow = pList->GetSelectionMark();
    std::string str;
    if (nRow >= 0 && size_t(nRow) < verdict.rules.size()) {
        const DiscRule& rule = verdict.rules[size_t(nRow)];
        str = rule.strName;
        str += ": ";
        str += rule.strMeasured.empty() ? std::string("not measured") : rule.strMeasured;
        str += "; limit ";
        str += rule.strLimit;
        str += ". ";
        str += rule.strText;
    }
    pText->SetWindowText(str.c_str());
}

void CDiscPage::OnTargetChange() {
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_DISC_TARGET));
    if (!pCombo || !g_pSheet) return;
    const int n = pCombo->GetCurSel();
    if (n < 0 || size_t(n) >= kDiscTargets.size()) return;
    g_pSheet->SetDiscTarget(kDiscTargets[size_t(n)]);
}

void CDiscPage::ShowFilePass(bool bAnew) {
    if (!GetWidget() || !g_pSheet) return;
    const CFilePass& pass = g_pSheet->FilePass();
    if (bAnew || pass.GetState() != m_shownState) {
        m_shownState = pass.GetState();
        ShowVerdict();
    }
    std::string str;
    switch (pass.GetState()) {
    case CFilePass::State::Idle: str = "The whole file is not read: rules that need it are not measured."; break;
    case CFilePass::State::Running:
        str = "Reading the whole file (";
        str += std::to_string(pass.Percent());
        str += " %): rules that need it are not measured yet.";
        break;
    case CFilePass::State::Done: str = "Checked over the whole file."; break;
    case CFilePass::State::Cancelled: str = "Cancelled: rules that need the whole file are not measured."; break;
    case CFilePass::State::Failed:
        str = "Not counted: ";
        str += pass.Message();
        break;
    }
    if (CWnd* pStatus = GetDlgItem(IDC_PASS_STATUS)) pStatus->SetWindowText(str.c_str());
}
