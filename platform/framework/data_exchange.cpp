/*
 * Moves values between a dialog's members and its controls: out of the controls when
 * m_bSaveAndValidate is set, into them otherwise. Each function finds its control by id through
 * m_pDlgWnd, and returns without a change when the control is missing or of another kind. DDX_Text
 * stores its id in m_idLastControl, so DDV_MaxChars must follow the DDX_Text for the same field.
 */
#include "platform/framework/data_exchange.h"

#include <vector>

#include "platform/framework/controls.h"

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value) {
    pDX->m_idLastControl = static_cast<UINT>(nIDC);
    auto* edit = dynamic_cast<CEdit*>(pDX->m_pDlgWnd->GetDlgItem(nIDC));
    if (edit == nullptr) return;
    if (pDX->m_bSaveAndValidate) {
        value = edit->GetText();
        return;
    }
    edit->SetText(value, ChangeNotice::kHold);
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& /*value*/, int nChars) {
    auto* edit =
        dynamic_cast<CEdit*>(pDX->m_pDlgWnd->GetDlgItem(static_cast<int>(pDX->m_idLastControl)));
    if (edit != nullptr && !pDX->m_bSaveAndValidate) edit->LimitText(nChars);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    CWnd* first = pDX->m_pDlgWnd->GetDlgItem(nIDC);
    if (first == nullptr) return;
    const std::vector<CWnd*> group = RadioGroupOf(first);
    // Reading starts at -1, which stays when no button is checked. If several buttons are checked,
    // the last one wins.
    if (pDX->m_bSaveAndValidate) value = -1;
    for (size_t k = 0; k < group.size(); ++k) {
        auto* radio = static_cast<CButton*>(group[k]);
        if (pDX->m_bSaveAndValidate) {
            if (radio->GetCheck()) value = static_cast<int>(k);
        } else {
            // Writing checks only the button at index value, so a value of -1 unchecks them all.
            radio->SetCheck(static_cast<int>(k) == value);
        }
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, BOOL& value) {
    auto* box = dynamic_cast<CButton*>(pDX->m_pDlgWnd->GetDlgItem(nIDC));
    if (box == nullptr) return;
    if (pDX->m_bSaveAndValidate)
        value = box->GetCheck();
    else
        box->SetCheck(value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, bool& value) {
    BOOL check = value;
    DDX_Check(pDX, nIDC, check);
    value = check != FALSE;
}
