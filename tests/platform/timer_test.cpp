// Timers: WM_TIMER once a timer is due and no posted message waits, each period until killed.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/framework/message_queue.h"
#include "platform/framework/wnd.h"
#include "tests/support/stopped_clock.h"

namespace {

// A window that keeps the messages it was sent, and their wParam.
class Recorder : public CWnd {
  public:
    Recorder() { m_hWnd = this; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override {
        got.emplace_back(message, wParam);
        return 0;
    }
    std::vector<std::pair<UINT, WPARAM>> got;
};

using Got = std::vector<std::pair<UINT, WPARAM>>;
constexpr UINT_PTR kId = 7;

TEST(Timers, FireWhenDueAfterPostedMessagesUntilKilled) {
    StoppedClock clock;
    Recorder window;
    // StoppedClock keeps time still, so only Advance moves it; the 100 ms count starts here.
    window.SetTimer(kId, 100);
    window.PostMessage(WM_USER);
    EXPECT_EQ(MillisecondsToNextTimer(), 100);
    PumpUntilIdle();
    EXPECT_EQ(window.got, (Got{{WM_USER, 0}}));
    clock.Advance(99);
    PumpUntilIdle();
    EXPECT_EQ(window.got.size(), 1u);
    // After 99 of the 100 ms, one millisecond is left.
    EXPECT_EQ(MillisecondsToNextTimer(), 1);
    clock.Advance(1);
    window.PostMessage(WM_USER + 1);
    PumpUntilIdle();
    // At the due time a message already posted comes first; WM_TIMER follows, carrying the timer's
    // id in wParam.
    EXPECT_EQ(window.got, (Got{{WM_USER, 0}, {WM_USER + 1, 0}, {WM_TIMER, kId}}));
    clock.Advance(100);
    PumpUntilIdle();
    EXPECT_EQ(window.got.size(), 4u);
    EXPECT_TRUE(window.KillTimer(kId));
    EXPECT_FALSE(window.KillTimer(kId));
    // A second KillTimer on the same id returns false, and -1 means no timer is running.
    EXPECT_EQ(MillisecondsToNextTimer(), -1);
    clock.Advance(1000);
    PumpUntilIdle();
    EXPECT_EQ(window.got.size(), 4u);
}

TEST(Timers, GoWithTheirWindow) {
    StoppedClock clock;
    {
        Recorder window;
        window.SetTimer(kId, 10);
        // The second SetTimer replaces the 10 ms period, so the next timer is due in 50.
        window.SetTimer(kId, 50);  // the same timer, started anew
        EXPECT_EQ(MillisecondsToNextTimer(), 50);
    }
    // Destroying the window removes its timer, so even after 100 ms PumpMessage finds nothing to
    // deliver.
    EXPECT_EQ(MillisecondsToNextTimer(), -1);
    clock.Advance(100);
    EXPECT_FALSE(PumpMessage());
}

}  // namespace
