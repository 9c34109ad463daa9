/*
 * Drives a ConversionRun against the fake window: SetUp points the settings at a log in a
 * temporary folder, with no pause and the shipped code table. PumpMessage then plays the window's
 * role, delivering the queued messages one at a time and ending pauses. Convert repeats it until
 * nothing waits, and ConvertLog wraps that for a single log.
 */
#include "tests/app/run/run_fixture.h"

#include "app/run/run_messages.h"

void RunFixture::SetUp() {
    dir_ = folder_.Path();
    ASSERT_FALSE(dir_.empty());
    run_.options.pauseMs = 0;
    run_.options.codeTablePath = MAROVANE_SOURCE_DATA_DIR "/CodeTable.txt";
    SetLog("access_log");
}

std::string RunFixture::WriteFile(const std::string& name, const std::string& bytes) {
    return folder_.Write(name, bytes);
}

std::string RunFixture::ReadFile(const std::string& name) const { return folder_.Read(name); }

bool RunFixture::Exists(const std::string& name) const { return folder_.Exists(name); }

void RunFixture::SetLog(const std::string& name) {
    settings_.folder = dir_;
    settings_.logName = name;
}

bool RunFixture::PumpMessage() {
    // A pause ends only once the queue is empty, since a waiting run posts nothing. A test may
    // raise pausesEnded_ itself to keep a pause from being ended here.
    if (host_.posted.empty() && pausesEnded_ < host_.pauses.size()) {
        ++pausesEnded_;
        run_.EndPause();
        return true;
    }
    if (host_.posted.empty()) return false;
    const UINT message = host_.posted.front();
    host_.posted.pop_front();
    switch (message) {
        case UM_OPEN_FILES:
            run_.OpenFiles();
            break;
        case UM_NEXT_RECORD:
            run_.NextRecord();
            break;
        case UM_FINISH:
            run_.Finish();
            break;
        // An unknown message fails the test but still counts as delivered, so the loop goes on.
        default:
            ADD_FAILURE() << "the run posted message " << message;
    }
    return true;
}

std::vector<std::string> RunFixture::Convert() {
    const size_t before = host_.shown.size();
    StartRun();
    while (PumpMessage()) {
    }
    // Only texts shown since this call are returned; repeats were already folded by the host.
    return std::vector<std::string>(host_.shown.begin() + static_cast<long>(before),
                                    host_.shown.end());
}

std::string RunFixture::ConvertLog(const std::string& bytes) {
    WriteFile("access_log", bytes);
    Convert();
    // The output is read and returned even when the run failed.
    EXPECT_EQ(run_.Outcome(), RunOutcome::kSucceeded) << host_.status;
    return ReadFile("access_log.txt");
}
