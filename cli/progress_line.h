#pragma once

#include <chrono>
#include <cstdio>

#include "app/main_frame.h"

// The line on a terminal's standard error that shows how far a conversion has come:
// bytes done of the total where known, records, records per second.
class ProgressLine {
  public:
    explicit ProgressLine(bool enabled) : enabled_(enabled) {}

    // Redraws the line when enough time has passed since the last drawing.
    void Update(const RunProgress& progress);
    // Removes the line.
    void Clear();

  private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval{200};

    bool enabled_;
    bool shown_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_{};
};
