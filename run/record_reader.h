#pragma once

#include <cstddef>

class TextInput;

// Reads the next record of the log into `record` as fgets(record, capacity) reads a line: up
// to and including the first LF, or capacity - 1 bytes when the line is longer (the rest is
// the next record). NUL bytes are dropped as they are read and do not count. Writes no NUL.
// Returns the record's length: 0 at the end of the input or after a read error.
size_t ReadRecord(TextInput& input, unsigned char* record, size_t capacity);
