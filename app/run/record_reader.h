#pragma once

#include "run/byte_buffer.h"

class TextInput;

// How far reading a record has come.
enum class RecordStep {
    kPartial,     // the line goes on beyond what was read: read again
    kComplete,    // a whole line, up to and including its LF, or the log's last line without one
    kEndOfLog,    // nothing was left to read
    kReadFailed,  // the log could not be read (input.Error() says why)
    kNoMemory,    // the line does not fit in memory
};

// Adds at most one block of the log (what the input holds ready) to `record`, so that a
// caller that must stay responsive gets control back between blocks of a very long line.
RecordStep ReadRecordBlock(TextInput& input, ByteBuffer* record);
