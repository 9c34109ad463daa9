/*
 * Reads raw bytes behind the scanner's held byte, then scans them in place into the caller's text.
 */
#include "run/log_text.h"

ssize_t LogText::Read(unsigned char* to, size_t room, TextSpots* spots) {
    if (ended_) return 0;
    unsigned char* const raw = to + scanner_.Held();
    const ssize_t got = source_.Read(raw, room - scanner_.Held());
    if (got < 0) return -1;
    // A read of 0 ends the log; the scanner then gives back what it held.
    ended_ = got == 0;
    const size_t text =
        ended_ ? scanner_.Finish(to) : scanner_.Scan(raw, static_cast<size_t>(got), to, spots);
    return static_cast<ssize_t>(text);
}
