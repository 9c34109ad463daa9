#pragma once

#include <string>
#include <type_traits>

#include "platform/framework/win_types.h"

class CWnd;

// Moves values between a dialog's members and its controls: into the controls
// (m_bSaveAndValidate false) or out of them (true).
class CDataExchange {
  public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    UINT m_idLastControl = 0;  // the control of the last DDX_Text, for DDV_MaxChars
};

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);
// Limits the last DDX_Text's edit field to nChars bytes when filling it; when reading,
// a longer value fails the exchange.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars);
// The index of the checked radio button in the group that starts at nIDC, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// A choice whose values number the group's buttons in their order: the checked button's
// value. With no button checked the value stays as it was.
template <typename Enum>
void DDX_Radio(CDataExchange* pDX, int nIDC, Enum& value) {
    static_assert(std::is_enum<Enum>::value, "a choice numbers its buttons");
    int index = static_cast<int>(value);
    DDX_Radio(pDX, nIDC, index);
    if (pDX->m_bSaveAndValidate && index >= 0) value = static_cast<Enum>(index);
}
void DDX_Check(CDataExchange* pDX, int nIDC, BOOL& value);
void DDX_Check(CDataExchange* pDX, int nIDC, bool& value);
// A choice of two that a check box shows: `checked` while it is checked, else `unchecked`.
template <typename T>
void DDX_Check(CDataExchange* pDX, int nIDC, T& value, T checked, T unchecked) {
    BOOL check = value == checked;
    DDX_Check(pDX, nIDC, check);
    if (pDX->m_bSaveAndValidate) value = check ? checked : unchecked;
}
