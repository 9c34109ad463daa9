/*
 * Keeps one process-wide queue of posted messages, a list of timers and a quit flag, all
 * file-level state. PeekMessage takes a posted message first and only on an empty queue turns the
 * earliest due timer into a WM_TIMER, so timers never delay posted messages. PumpMessage and
 * PumpUntilIdle hand what is taken to the window's WindowProc. Timers read time through Now(),
 * which a clock set by SetTimerClock replaces.
 */
#include "platform/framework/message_queue.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/framework/wnd.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr UINT kShortestPeriodMs = 1;

std::deque<MSG>& Queue() {
    static std::deque<MSG> queue;
    return queue;
}

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    std::chrono::milliseconds elapse;
    Clock::time_point due;
};

std::vector<Timer>& Timers() {
    static std::vector<Timer> timers;
    return timers;
}

TimerClock g_clock = nullptr;

Clock::time_point Now() { return g_clock != nullptr ? g_clock() : Clock::now(); }

// The timer due first, or null when none runs.
Timer* NextTimer() {
    std::vector<Timer>& timers = Timers();
    const auto next = std::min_element(
        timers.begin(), timers.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
    return next != timers.end() ? &*next : nullptr;
}

// Takes the WM_TIMER of the timer due first, if it is due, and starts its next period.
bool TakeDueTimer(MSG* msg) {
    Timer* timer = NextTimer();
    const Clock::time_point now = Now();
    if (timer == nullptr || timer->due > now) return false;
    *msg = {timer->hwnd, WM_TIMER, timer->id, 0};
    // The next period counts from when the timer is taken, not from its due time, so a late pump
    // shifts the schedule instead of firing missed periods in a row: a 100 ms timer taken at 250
    // ms is next due at 350.
    timer->due = now + timer->elapse;
    return true;
}

bool g_quit = false;
int g_exitCode = 0;

}  // namespace

void PostQuitMessage(int exitCode) {
    // Only records the request: queued messages and timers stay, and PumpMessage does not check
    // it.
    g_quit = true;
    g_exitCode = exitCode;
}

bool QuitRequested(int* exitCode) {
    if (exitCode != nullptr) *exitCode = g_exitCode;
    return g_quit;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == nullptr) return FALSE;
    Queue().push_back({hwnd, message, wParam, lParam});
    return TRUE;
}

bool PeekMessage(MSG* msg) {
    if (Queue().empty()) return TakeDueTimer(msg);
    *msg = Queue().front();
    Queue().pop_front();
    return true;
}

LRESULT DispatchMessage(const MSG* msg) {
    return msg->hwnd->WindowProc(msg->message, msg->wParam, msg->lParam);
}

bool PumpMessage() {
    MSG msg;
    if (!PeekMessage(&msg)) return false;
    DispatchMessage(&msg);
    return true;
}

void PumpUntilIdle() {
    while (PumpMessage()) {
    }
}

void DiscardPostedMessages(HWND hwnd) {
    std::deque<MSG>& queue = Queue();
    for (auto it = queue.begin(); it != queue.end();)
        it = it->hwnd == hwnd ? queue.erase(it) : it + 1;
    std::vector<Timer>& timers = Timers();
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [hwnd](const Timer& timer) { return timer.hwnd == hwnd; }),
                 timers.end());
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse) {
    // Killing first keeps at most one timer for each window and id.
    KillTimer(hwnd, id);
    // A period of 0 would be due again at once and keep every other message waiting.
    const std::chrono::milliseconds period(std::max(elapse, kShortestPeriodMs));
    Timers().push_back({hwnd, id, period, Now() + period});
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    std::vector<Timer>& timers = Timers();
    const auto found = std::find_if(timers.begin(), timers.end(), [&](const Timer& timer) {
        return timer.hwnd == hwnd && timer.id == id;
    });
    if (found == timers.end()) return FALSE;
    timers.erase(found);
    return TRUE;
}

int MillisecondsToNextTimer() {
    const Timer* timer = NextTimer();
    if (timer == nullptr) return -1;
    // Rounds up, so a timer 0.2 ms away reports 1, not 0; one already past due clamps to 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(timer->due - Now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void SetTimerClock(TimerClock clock) { g_clock = clock; }
