#include "cli/progress_line.h"

#include <cinttypes>

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

}  // namespace

void ProgressLine::Update(const RunProgress& progress) {
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    if (now - last_ < kInterval) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double perSecond = seconds > 0 ? static_cast<double>(progress.records) / seconds : 0;
    std::fprintf(stderr, "\r%.1f MiB", static_cast<double>(progress.bytesRead) / kMegabyte);
    if (progress.totalBytes >= 0)
        std::fprintf(stderr, " of %.1f MiB", static_cast<double>(progress.totalBytes) / kMegabyte);
    std::fprintf(stderr, ", %" PRId64 " records, %.0f records/s\033[K", progress.records,
                 perSecond);
    shown_ = true;
}

void ProgressLine::Clear() {
    if (shown_) std::fprintf(stderr, "\r\033[K");
    shown_ = false;
}
