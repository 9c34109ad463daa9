/*
 * Each test gets a fresh settings global pointing at its temporary folder, and a windowless main
 * frame with no pause and the shipped code table. Convert posts the convert command and pumps the
 * frame's queue, recording each change of status text. ConvertLog writes the log, runs it, expects
 * success and returns the written output.
 */
#include "tests/run/run_fixture.h"

#include <cstring>

#include "decode/run_settings.h"
#include "platform/framework/message_queue.h"
#include "res/resource.h"

void RunFixture::SetUp() {
    dir_ = folder_.Path();
    ASSERT_FALSE(dir_.empty());
    // Resets the global settings first so that a folder, log name or output code left by an
    // earlier test cannot leak into this one.
    g_RunSettings = RunSettings{};
    g_RunSettings.cOutCode = 's';
    ASSERT_TRUE(frame_.CreateWithoutWindow());
    // A zero pause means a run does not wait between steps.
    frame_.m_runOptions.pauseMs = 0;
    frame_.m_runOptions.codeTablePath = MAROVANE_SOURCE_DATA_DIR "/CodeTable.txt";
    SetLog("access_log");
}

// Drains any messages still queued so that none is handled after the test has finished.
void RunFixture::TearDown() { PumpUntilIdle(); }

std::string RunFixture::WriteFile(const std::string& name, const std::string& bytes) {
    return folder_.Write(name, bytes);
}

std::string RunFixture::ReadFile(const std::string& name) const { return folder_.Read(name); }

bool RunFixture::Exists(const std::string& name) const { return folder_.Exists(name); }

void RunFixture::SetLog(const std::string& name) {
    std::strcpy(g_RunSettings.szFolder, dir_.c_str());
    std::strcpy(g_RunSettings.szLogName, name.c_str());
}

std::vector<std::string> RunFixture::Convert() {
    std::vector<std::string> shown;
    // Keeps a status text only when it differs from the last one kept, so a text repeated across
    // several messages appears once.
    auto note = [&] {
        if (shown.empty() || shown.back() != frame_.GetStatusText())
            shown.push_back(frame_.GetStatusText());
    };
    frame_.PostMessage(WM_COMMAND, ID_FILE_CONVERT);
    while (PumpMessage()) note();
    return shown;
}

// The log is always named access_log, which SetUp has already pointed the settings at, and the
// output is read back from access_log.txt.
std::string RunFixture::ConvertLog(const std::string& bytes) {
    WriteFile("access_log", bytes);
    Convert();
    EXPECT_EQ(frame_.GetRunOutcome(), RunOutcome::kSucceeded) << frame_.GetStatusText();
    return ReadFile("access_log.txt");
}
