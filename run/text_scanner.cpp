#include "run/text_scanner.h"

#include <cstring>
#include <new>

namespace {

constexpr unsigned char kCr = '\r';
constexpr unsigned char kLf = '\n';
constexpr unsigned char kEndOfText = 0x1A;  // Ctrl-Z, the old end mark of text files

bool MayBeHeld(unsigned char c) { return c == kCr || c == kEndOfText; }

// With its low-nibble table, the search looks a vector up once instead of comparing it with
// each stop: the text's scan passes every byte of a log.
constexpr StopBytes kCrOrNul = WithLowNibbleTable({{kCr, 0, kCr, 0}});

// A text crowded with the watched bytes would take more memory for their spots than the
// search they save is worth: beyond one for every kBytesPerSpot bytes (and a few), they are lost.
constexpr size_t kBytesPerSpot = 16;
constexpr size_t kSpotsAnyway = 64;

// Makes room for more spots, as the vector would, unless they are too many or memory runs out.
[[gnu::noinline]] bool MakeRoomForSpots(size_t offset, TextSpots* spots) {
    std::vector<size_t>& all = spots->at;
    if (spots->lost || all.size() >= offset / kBytesPerSpot + kSpotsAnyway) {
        spots->lost = true;
        return false;
    }
    try {
        all.reserve(2 * all.size() + kSpotsAnyway);
    } catch (const std::bad_alloc&) {
        spots->lost = true;
        return false;
    }
    return true;
}

[[gnu::always_inline]] inline void AddSpot(const unsigned char* at, TextSpots* spots) {
    const auto offset = static_cast<size_t>(at - spots->origin);
    std::vector<size_t>& all = spots->at;
    if (all.size() == all.capacity() && !MakeRoomForSpots(offset, spots)) return;
    all.push_back(offset);
}

// Copies in[0, n) to out without NULs and without each CR whose next byte is an LF. The byte
// after in[n - 1] is never an LF (the caller holds back a last CR). The bytes between stops
// stay where they are until a byte is dropped, and move with memmove after that.
size_t CopyText(const unsigned char* in, size_t n, unsigned char* out, TextSpots* spots) {
    const StopBytes& stops = spots != nullptr ? spots->stops : kCrOrNul;
    const unsigned char* const end = in + n;
    unsigned char* to = out;
    for (const unsigned char* from = in;;) {
        const unsigned char* const stop = FindStop(from, end, stops);
        const auto run = static_cast<size_t>(stop - from);
        if (to != from) std::memmove(to, from, run);
        to += run;
        if (stop == end) return static_cast<size_t>(to - out);
        const unsigned char c = *stop;
        from = stop + 1;
        if (c == 0 || (c == kCr && from != end && *from == kLf)) continue;
        if (c != kCr) AddSpot(to, spots);  // only the spots' bytes stop besides CR and NUL
        *to++ = c;
    }
}

}  // namespace

bool WatchBytes(const StopBytes& bytes, TextSpots* spots) {
    spots->at.clear();
    spots->lost = false;
    // A byte the scanner drops or holds back would not be found where it lands.
    for (const unsigned char c : bytes.bytes)
        if (c == 0 || MayBeHeld(c)) return false;
    spots->watched = bytes;
    if (!JoinStops(kCrOrNul, bytes, &spots->stops)) return false;
    spots->stops = WithLowNibbleTable(spots->stops);
    return true;
}

void SpotText(const unsigned char* text, size_t n, TextSpots* spots) {
    const unsigned char* const end = text + n;
    for (const unsigned char* at = text; (at = FindStop(at, end, spots->watched)) != end; ++at)
        AddSpot(at, spots);
}

size_t TextScanner::Scan(const unsigned char* in, size_t n, unsigned char* out, TextSpots* spots) {
    if (n == 0) return 0;
    size_t written = 0;
    if (held_ != 0) {
        if (!(held_ == kCr && in[0] == kLf)) out[written++] = held_;
        held_ = 0;
    }
    if (MayBeHeld(in[n - 1])) held_ = in[--n];
    return written + CopyText(in, n, out + written, spots);
}

size_t TextScanner::Finish(unsigned char* out) {
    const unsigned char held = held_;
    held_ = 0;
    if (held != kCr) return 0;
    out[0] = kCr;
    return 1;
}
