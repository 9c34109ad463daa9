#pragma once

#include "app/run/run_options.h"
#include "platform/framework/win_app.h"

// The application: builds the main frame, its form and the empty document.
class CMarovaneApp : public CWinApp {
  public:
    CMarovaneApp();

    BOOL InitInstance() override;
    void OnAppAbout();

    // The pause after each record that the main frame's runs wait (the command line's --pause).
    unsigned m_nPauseMs = RunOptions{}.pauseMs;

    DECLARE_MESSAGE_MAP()
};

extern CMarovaneApp theApp;
