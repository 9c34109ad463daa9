#pragma once

#include <string>

#include "app/run/conversion_run.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/status_bar.h"

class CMainFrame : public CFrameWnd, private RunHost {
    DECLARE_DYNCREATE(CMainFrame)

  public:
    CMainFrame();
    ~CMainFrame() override;

    // The pause after each record that reaches the output (the window's --pause).
    void SetRunPause(unsigned milliseconds) { m_run.options.pauseMs = milliseconds; }

    RunProgress GetRunProgress() const { return m_run.Progress(); }
    const std::string& GetStatusText() const { return m_wndStatusBar.GetPaneText(0); }

    // Shows the share of the log read beside pane 0 while a run goes on, then paints.
    void Paint(Screen& screen) override;

  protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // The conversion run's command and messages, carried out by m_run.
    void OnConvertAndSave();
    LRESULT OnOpenFiles(WPARAM wParam, LPARAM lParam);
    LRESULT OnNextRecord(WPARAM wParam, LPARAM lParam);
    LRESULT OnFinish(WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(WPARAM nIDEvent, LPARAM lParam);

    CStatusBar m_wndStatusBar;

  private:
    void PostRunMessage(UINT message) override;
    void ShowRunStatus(const char* text) override;
    void StartPause(unsigned milliseconds) override;

    ConversionRun m_run{*this};

    DECLARE_MESSAGE_MAP()
};
