#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/framework/win_types.h"
#include "platform/system/text_stream.h"
#include "run/record_buffer.h"
#include "run/run_options.h"

// Where a run stands, for a progress report.
struct RunProgress {
    int64_t records;
    int64_t bytesRead;
    int64_t totalBytes;  // -1 when unknown
};

// What a run needs from the window that carries it.
class RunHost {
  public:
    virtual ~RunHost() = default;
    // Posts one of the run's messages to the window, delivered later and in posting order.
    virtual void PostRunMessage(UINT message) = 0;
    // Shows a status text (CP932) at once and has the status bar repainted soon.
    virtual void ShowRunStatus(const char* text) = 0;
};

// The window's conversion run: the convert command starts it, and posted messages carry it on
// one record per message, so that the window stays responsive between records. It reads the
// form's settings (g_RunSettings) as it goes and owns the code table, the record buffers and
// both files while it lasts.
class ConversionRun {
  public:
    explicit ConversionRun(RunHost& host) : host_(host) {}
    ~ConversionRun() { Release(); }
    ConversionRun(const ConversionRun&) = delete;
    ConversionRun& operator=(const ConversionRun&) = delete;

    RunOptions options;  // set by the front-end before a run

    // The convert command: loads the code table and posts UM_OPEN_FILES. Does nothing while a
    // run is going on.
    void Start();
    void OpenFiles();   // UM_OPEN_FILES
    void NextRecord();  // UM_NEXT_RECORD
    void Finish();      // UM_FINISH

    RunOutcome Outcome() const { return outcome_; }
    RunProgress Progress() const;

  private:
    void Show(const char* text) { host_.ShowRunStatus(text); }
    // Ends the run at once: releases everything and shows what failed. Returns false.
    bool Fail(const char* format, const std::string& name);
    bool FailWithText(const char* text);
    void Release();
    bool LoadTable();
    bool OpenLog(const char* logName);
    bool OpenOutput(const char* outputName);
    void ConvertRecord();
    bool WriteRecord(size_t length);

    RunHost& host_;
    std::unique_ptr<TextInput> input_;
    std::unique_ptr<TextOutput> output_;
    int recordBufferSize_ = 0;
    std::unique_ptr<unsigned char[]> codeTableImage_;
    std::unique_ptr<RecordBuffer> inputRecord_;
    std::unique_ptr<RecordBuffer> outputRecord_;
    int64_t recordCounter_ = 0;
    std::string logName_;  // names for the status texts (CP932)
    std::string outputName_;
    RunOutcome outcome_ = RunOutcome::kNone;
};
