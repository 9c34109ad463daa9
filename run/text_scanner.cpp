#include "run/text_scanner.h"

#include <cstring>

#include "decode/stop_search.h"

namespace {

constexpr unsigned char kCr = '\r';
constexpr unsigned char kLf = '\n';
constexpr unsigned char kEndOfText = 0x1A;  // Ctrl-Z, the old end mark of text files

bool MayBeHeld(unsigned char c) { return c == kCr || c == kEndOfText; }

constexpr StopBytes kCrOrNul = {{kCr, 0, kCr, 0}};

// Copies in[0, n) to out without NULs and without each CR whose next byte is an LF. The byte
// after in[n - 1] is never an LF (the caller holds back a last CR). A block without CR and NUL
// costs one search and a move at most.
size_t CopyText(const unsigned char* in, size_t n, unsigned char* out) {
    if (FindStop(in, in + n, kCrOrNul) == in + n) {
        if (out != in) std::memmove(out, in, n);
        return n;
    }
    size_t kept = 0;
    for (size_t k = 0; k < n; ++k) {
        const unsigned char c = in[k];
        if (c == 0 || (c == kCr && k + 1 < n && in[k + 1] == kLf)) continue;
        out[kept++] = c;
    }
    return kept;
}

}  // namespace

size_t TextScanner::Scan(const unsigned char* in, size_t n, unsigned char* out) {
    if (n == 0) return 0;
    size_t written = 0;
    if (held_ != 0) {
        if (!(held_ == kCr && in[0] == kLf)) out[written++] = held_;
        held_ = 0;
    }
    if (MayBeHeld(in[n - 1])) held_ = in[--n];
    return written + CopyText(in, n, out + written);
}

size_t TextScanner::Finish(unsigned char* out) {
    const unsigned char held = held_;
    held_ = 0;
    if (held != kCr) return 0;
    out[0] = kCr;
    return 1;
}
