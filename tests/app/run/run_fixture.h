#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/run/conversion_run.h"
#include "app/run_settings.h"
#include "tests/support/temp_folder.h"

// The window as a run sees it: messages posted to a queue that the test delivers, the pauses
// asked for, and the status texts shown, each once in a row.
class FakeRunHost : public RunHost {
  public:
    void PostRunMessage(UINT message) override { posted.push_back(message); }
    void ShowRunStatus(const char* text) override {
        if (shown.empty() || shown.back() != text) shown.emplace_back(text);
        status = text;
    }
    void StartPause(unsigned milliseconds) override { pauses.push_back(milliseconds); }

    std::deque<UINT> posted;
    std::vector<unsigned> pauses;  // every pause asked for, in order
    std::vector<std::string> shown;
    std::string status;
};

// A run on a fake window, a temporary folder for logs, and the shipped code table: tests write
// a log, give the convert command and deliver the run's messages.
class RunFixture : public testing::Test {
  protected:
    void SetUp() override;

    // Writes a file in the temporary folder and returns its path.
    std::string WriteFile(const std::string& name, const std::string& bytes);
    std::string ReadFile(const std::string& name) const;
    bool Exists(const std::string& name) const;

    // Points the form's settings at a log in the temporary folder.
    void SetLog(const std::string& name);

    // The convert command, with the settings as they are now.
    void StartRun() { run_.Start(settings_); }
    // Delivers the oldest message the run posted, or else ends the pause it waits in, as the
    // window's timer would. False when neither is waiting.
    bool PumpMessage();
    // Starts a run and delivers messages until none is left. Returns every status text shown
    // from the start on, in order, without repeats.
    std::vector<std::string> Convert();
    // Converts a log of these bytes and returns the output file's bytes.
    std::string ConvertLog(const std::string& bytes);

    TempFolder folder_{"marovane-run"};
    std::string dir_;
    RunSettings settings_{};
    FakeRunHost host_;
    ConversionRun run_{host_};
    size_t pausesEnded_ = 0;  // of host_.pauses
};
