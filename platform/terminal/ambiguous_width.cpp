#include "platform/terminal/ambiguous_width.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace terminal {
namespace {

constexpr char kOverrideVariable[] = "MAROVANE_AMBIGUOUS_WIDE";
// Long enough for a terminal on this machine or over a fast link; a later answer is dropped
// by the key reader.
constexpr int kPatienceMs = 150;

// A box line at the start of row 2 (row 1 would make the answer look like Shift+F3), then the
// question where the cursor is now: column 2 after a narrow line, 3 after a wide one.
constexpr char kProbe[] = "\x1b[2;1H\xE2\x94\x80\x1b[6n";
constexpr char kErase[] = "\x1b[2;1H\x1b[2K";
constexpr char kReportStart[] = "\x1b[2;";
constexpr char kReportEnd = 'R';
constexpr int kWideColumn = 3;

void WriteAll(int out, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = write(out, bytes, size);
        if (written > 0) {
            bytes += written;
            size -= static_cast<size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            return;  // nobody to ask
        }
    }
}

int MillisecondsSince(const timespec& start) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int>((now.tv_sec - start.tv_sec) * 1000 +
                            (now.tv_nsec - start.tv_nsec) / 1000000);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads until the report is in, the time is up or the input ends; false without a report.
bool ReadReport(int in, int patienceMs, std::string* received, int* column) {
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (int left = patienceMs; left > 0; left = patienceMs - MillisecondsSince(start)) {
        pollfd waiting = {in, POLLIN, 0};
        const int ready = poll(&waiting, 1, left);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char bytes[256];
        const ssize_t got = read(in, bytes, sizeof bytes);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) return false;
        received->append(bytes, static_cast<size_t>(got));
        if (TakeProbeReport(received, column)) return true;
    }
    return false;
}

}  // namespace

std::optional<AmbiguousWidth> AmbiguousWidthFromEnvironment() {
    const char* value = std::getenv(kOverrideVariable);
    if (value == nullptr) return std::nullopt;
    if (std::strcmp(value, "1") == 0) return AmbiguousWidth::kWide;
    if (std::strcmp(value, "0") == 0) return AmbiguousWidth::kNarrow;
    return std::nullopt;
}

AmbiguousWidth DetectAmbiguousWidth(std::string* typedMeanwhile) {
    if (const std::optional<AmbiguousWidth> chosen = AmbiguousWidthFromEnvironment())
        return *chosen;
    return ProbeAmbiguousWidth(STDIN_FILENO, STDOUT_FILENO, kPatienceMs, typedMeanwhile);
}

AmbiguousWidth ProbeAmbiguousWidth(int in, int out, int patienceMs, std::string* typedMeanwhile) {
    WriteAll(out, kProbe, sizeof kProbe - 1);
    std::string received;
    int column = 0;
    const bool answered = ReadReport(in, patienceMs, &received, &column);
    WriteAll(out, kErase, sizeof kErase - 1);
    *typedMeanwhile += received;
    return answered && column >= kWideColumn ? AmbiguousWidth::kWide : AmbiguousWidth::kNarrow;
}

bool TakeProbeReport(std::string* bytes, int* column) {
    const size_t startLength = sizeof kReportStart - 1;
    for (size_t at = bytes->find(kReportStart); at != std::string::npos;
         at = bytes->find(kReportStart, at + 1)) {
        size_t end = at + startLength;
        int value = 0;
        while (end < bytes->size() && IsDigit((*bytes)[end]) && value < 10000)
            value = value * 10 + ((*bytes)[end++] - '0');
        if (end == at + startLength || end >= bytes->size() || (*bytes)[end] != kReportEnd)
            continue;
        *column = value;
        bytes->erase(at, end + 1 - at);
        return true;
    }
    return false;
}

}  // namespace terminal
