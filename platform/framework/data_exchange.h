#pragma once

#include <string>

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
void DDX_Check(CDataExchange* pDX, int nIDC, BOOL& value);
