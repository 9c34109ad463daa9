#pragma once

#include "platform/framework/win_app.h"

// The application: builds the main frame, its form and the empty document.
class CMarovaneApp : public CWinApp {
  public:
    CMarovaneApp();

    BOOL InitInstance() override;
    void OnAppAbout();

    DECLARE_MESSAGE_MAP()
};

extern CMarovaneApp theApp;
