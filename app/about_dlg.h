#pragma once

#include "platform/framework/dialog.h"

// The about box: the icon, the program's name and version, and OK.
class CAboutDlg : public CDialog {
  public:
    CAboutDlg();
};
