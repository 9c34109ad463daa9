#pragma once

#include <cstddef>
#include <cstdint>

#include "run/byte_buffer.h"
#include "run/log_source.h"
#include "run/log_text.h"

// How far reading a record has come.
enum class RecordStep {
    kPartial,     // the line goes on beyond what was read: read again
    kComplete,    // a whole line, up to and including its LF, or the log's last line without one
    kEndOfLog,    // nothing was left to read
    kReadFailed,  // the log could not be read (the source's Error() says why)
    kNoMemory,    // the line does not fit in memory
};

// The records of a log one at a time, for the window: each step reads at most one block of the
// log, so that a caller that must stay responsive gets control back between the blocks of a
// very long line.
class RecordReader {
  public:
    static constexpr size_t kBlockBytes = size_t{1} << 16;

    explicit RecordReader(LogSource& source) : text_(source) {}

    // Adds to `record` the rest of its line, or as much of it as the next block holds.
    RecordStep Next(ByteBuffer* record);
    // Bytes of the log's file read so far, less the text that waits here to be handed out.
    int64_t BytesTaken() const;

  private:
    bool Refill();

    LogText text_;
    ByteBuffer block_;
    size_t begin_ = 0;
    size_t end_ = 0;
    bool failed_ = false;
    bool noMemory_ = false;
};
