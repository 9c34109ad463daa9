#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// The line on a terminal's standard error that shows how far a conversion has come: bytes
// read of the total where known, records, records per second. It ends with a summary.
class ProgressLine {
  public:
    ProgressLine(bool enabled, int64_t totalBytes) : enabled_(enabled), totalBytes_(totalBytes) {}

    // Redraws the line when enough time has passed since the last drawing.
    void Update(int64_t records, int64_t bytesRead);
    // Replaces the line by a line of its own, or removes it when the text is empty.
    void Finish(const std::string& text);

  private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval{200};

    bool enabled_;
    int64_t totalBytes_;  // -1 when unknown
    bool shown_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_ = Clock::now();
};
