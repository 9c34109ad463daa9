/*
 * Redraws one standard-error line in place, returning to its start with a carriage return and
 * clearing the rest with ESC[K; Finish erases a drawn line before printing the summary.
 */
#include "cli/progress_line.h"

#include <cinttypes>
#include <cstdio>

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

}  // namespace

void ProgressLine::Update(int64_t records, int64_t bytesRead) {
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    // Drawing happens at most once per kInterval; a call that comes sooner costs only a clock
    // read.
    if (now - last_ < kInterval) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double perSecond = seconds > 0 ? static_cast<double>(records) / seconds : 0;
    std::fprintf(stderr, "\r%.1f MiB", static_cast<double>(bytesRead) / kMegabyte);
    if (totalBytes_ >= 0)
        std::fprintf(stderr, " of %.1f MiB", static_cast<double>(totalBytes_) / kMegabyte);
    std::fprintf(stderr, ", %" PRId64 " records, %.0f records/s\033[K", records, perSecond);
    shown_ = true;
}

void ProgressLine::Finish(const std::string& text) {
    // The line is erased only when one was drawn, so a disabled run leaves standard error
    // untouched.
    if (shown_) std::fputs("\r\033[K", stderr);
    shown_ = false;
    if (enabled_ && !text.empty()) std::fprintf(stderr, "%s\n", text.c_str());
}
