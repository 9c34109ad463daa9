#pragma once

#include <sys/types.h>

#include <cstddef>

#include "run/log_source.h"
#include "run/text_scanner.h"

// A log read as text (see TextScanner) straight into the caller's buffer: each read lands
// behind the byte the scanner holds back and is scanned in place. Both programs read a log
// through it, the batch engine a chunk at a time, the window a block at a time.
class LogText {
  public:
    explicit LogText(LogSource& source) : source_(source) {}

    // Reads into the `room` bytes at `to`, of which the first Held() are taken by a byte held
    // from the last read, and leaves the text there. Returns the text's length: 0 is possible
    // before the end (a read of NULs, or of one held byte); -1 on failure, the source's Error()
    // saying why. At the log's end, returns what the scanner held and Ended() becomes true.
    // With spots, adds where their bytes land in the text.
    ssize_t Read(unsigned char* to, size_t room, TextSpots* spots = nullptr);
    // Bytes a read needs besides the room for the text it gives: 0 or 1.
    size_t Held() const { return scanner_.Held(); }
    bool Ended() const { return ended_; }
    LogSource& Source() const { return source_; }

  private:
    LogSource& source_;
    TextScanner scanner_;
    bool ended_ = false;
};
