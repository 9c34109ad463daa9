#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_frame.h"
#include "tests/support/temp_folder.h"

// A main frame without a window, a temporary folder for logs, and the shipped code table:
// tests write a log, post the convert command and pump the frame's messages.
class RunFixture : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file in the temporary folder and returns its path.
    std::string WriteFile(const std::string& name, const std::string& bytes);
    std::string ReadFile(const std::string& name) const;
    bool Exists(const std::string& name) const;

    // Points the form's settings at a log in the temporary folder.
    void SetLog(const std::string& name);

    // Starts a run and pumps messages until none is left. Returns every status text shown,
    // in order, without repeats.
    std::vector<std::string> Convert();
    // Converts a log of these bytes and returns the output file's bytes.
    std::string ConvertLog(const std::string& bytes);

    TempFolder folder_{"marovane-run"};
    std::string dir_;
    CMainFrame frame_;
};
