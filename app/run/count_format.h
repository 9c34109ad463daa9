#pragma once

#include <cstddef>
#include <cstdint>

// Writes `format` into buffer (of `size` bytes, NUL included) with its one "%d" replaced by
// value: a bounded, cheap stand-in for snprintf where a status text is set for every record.
// The text is cut at the buffer's end, never past it.
void FormatCount(char* buffer, size_t size, const char* format, int64_t value);
