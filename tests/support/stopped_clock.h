#pragma once

#include <chrono>

#include "platform/framework/message_queue.h"

// The clock of the windows' timers while it lives: time stands still until the test moves it
// on, so a test sees a timer due exactly when its time has come.
class StoppedClock {
  public:
    StoppedClock() { SetTimerClock(&Now); }
    ~StoppedClock() { SetTimerClock(nullptr); }
    StoppedClock(const StoppedClock&) = delete;
    StoppedClock& operator=(const StoppedClock&) = delete;

    void Advance(unsigned milliseconds) { now_ += std::chrono::milliseconds(milliseconds); }

  private:
    static std::chrono::steady_clock::time_point Now() { return now_; }
    inline static std::chrono::steady_clock::time_point now_{};
};
