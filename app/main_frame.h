#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/framework/frame_wnd.h"
#include "platform/framework/status_bar.h"
#include "platform/system/text_stream.h"
#include "run/run_constants.h"
#include "run/run_options.h"

// Where a run stands, for a front-end's progress report.
struct RunProgress {
    int records;
    int64_t bytesRead;
    int64_t totalBytes;  // -1 when unknown
};

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

  public:
    CMainFrame();
    ~CMainFrame() override;

    RunOptions m_runOptions;  // set by the front-end before a run

    // The pause after each record for frames made from now on (the window's --pause).
    static void SetDefaultPause(unsigned milliseconds) { s_defaultPauseMs = milliseconds; }

    RunOutcome GetRunOutcome() const { return m_runOutcome; }
    RunProgress GetRunProgress() const;
    const std::string& GetStatusText() const { return m_wndStatusBar.GetPaneText(0); }

  protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // The conversion run (run/main_frame_run.cpp).
    void OnConvertAndSave();
    LRESULT OnOpenFiles(WPARAM wParam, LPARAM lParam);
    LRESULT OnNextRecord(WPARAM wParam, LPARAM lParam);
    LRESULT OnFinish(WPARAM wParam, LPARAM lParam);

    CStatusBar m_wndStatusBar;

  private:
    void ShowStatus(const char* text);
    // Ends the run at once: releases everything and shows what failed. Returns false.
    bool FailRun(const char* format, const std::string& name);
    void ReleaseRun();
    bool LoadTable();
    bool OpenLog(const char* logName);
    bool OpenOutput(const char* outputName);
    void ZeroForNextRecord(size_t length);
    bool WriteRecord(size_t length);

    // Run state, reset at the start of every run.
    std::unique_ptr<TextInput> m_pInput;
    std::unique_ptr<TextOutput> m_pOutput;
    int m_nRecordBufferSize = 0;
    std::unique_ptr<unsigned char[]> m_pCodeTableImage;
    std::unique_ptr<unsigned char[]> m_pInputRecord;
    std::unique_ptr<unsigned char[]> m_pOutputRecord;
    int m_nRecordCounter = 0;
    size_t m_nInputUsed = 0;   // bytes of the input buffer that may be non-zero
    std::string m_strLogName;  // names for the status texts (CP932)
    std::string m_strOutputName;
    RunOutcome m_runOutcome = RunOutcome::kNone;
    static unsigned s_defaultPauseMs;

    DECLARE_MESSAGE_MAP()
};
