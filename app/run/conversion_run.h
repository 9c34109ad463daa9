#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/run/run_options.h"
#include "app/run_settings.h"
#include "decode/code_table.h"
#include "platform/framework/win_types.h"
#include "platform/system/file_io.h"
#include "platform/system/unique_fd.h"
#include "run/byte_buffer.h"
#include "run/code_table_loader.h"
#include "run/log_source.h"
#include "run/record_converter.h"
#include "run/record_reader.h"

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
    // Calls the run's EndPause once the milliseconds have passed, answering keys and other
    // messages meanwhile.
    virtual void StartPause(unsigned milliseconds) = 0;
};

// The window's conversion run: the convert command starts it, and posted messages carry it on
// one record per message, so that the window stays responsive between records; the pause after
// a record is a timer of the window, so it stays responsive then too. It takes the form's
// settings when it starts, so that one output is written with one set of them, and owns the
// code table, the record buffers and both files while it lasts.
class ConversionRun {
  public:
    explicit ConversionRun(RunHost& host) : host_(host) {}
    ~ConversionRun() { Release(); }
    ConversionRun(const ConversionRun&) = delete;
    ConversionRun& operator=(const ConversionRun&) = delete;

    RunOptions options;  // set by the front-end before a run

    // The convert command: takes the settings, loads the code table and posts UM_OPEN_FILES.
    // Does nothing while a run is going on.
    void Start(const RunSettings& settings);
    void OpenFiles();   // UM_OPEN_FILES
    void NextRecord();  // UM_NEXT_RECORD
    void EndPause();    // the host's pause after a record has passed
    void Finish();      // UM_FINISH

    RunOutcome Outcome() const { return outcome_; }
    RunProgress Progress() const;

  private:
    void Show(const char* text) { host_.ShowRunStatus(text); }
    // Ends the run at once: releases everything and shows what failed. Returns false.
    bool Fail(const char* format, const std::string& name);
    // The same, with the path tried and the system's reason after the text.
    bool FailWithReason(const char* format, const std::string& name, const std::string& path,
                        const char* reason);
    bool FailWithText(const char* text);
    void Release();
    bool LoadTable();
    bool OpenLog(const char* logName);
    bool OpenOutput(const char* outputName);
    bool ConvertRecord();
    void EndRecord();
    bool WriteRecord();

    RunHost& host_;
    RunSettings settings_{};
    CodeTableOwner table_;
    std::unique_ptr<RecordConverter> converter_;
    UniqueFd logFd_;
    struct stat logInfo_ {};
    std::unique_ptr<LogSource> source_;  // the log read through its format
    std::unique_ptr<RecordReader> reader_;
    std::unique_ptr<FileOutput> output_;
    ByteBuffer record_;
    ByteBuffer decoded_;
    int64_t recordCounter_ = 0;
    bool pausing_ = false;  // a converted record waits for the pause's end
    std::string logName_;   // names for the status texts (CP932)
    std::string outputName_;
    RunOutcome outcome_ = RunOutcome::kNone;
};
