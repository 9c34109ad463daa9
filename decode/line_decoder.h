#pragma once

#include <cstddef>

#include "decode/decode_context.h"

// Decodes one record, the `length` bytes of a line of the log at `in`, into out: "+" becomes a
// space inside form values, reserved escapes become their characters, and Japanese text
// escaped as UTF-8, EUC-JP or Shift_JIS is written in the context's output encoding. Reads
// nothing past the record's end and writes no NUL. Returns the number of bytes written, which
// is never more than MaxDecodedLength(length).
int DecodeLine(const unsigned char* in, size_t length, unsigned char* out, DecodeContext* context);

// The most bytes DecodeLine writes for a record of inputLength bytes, whatever the encoding:
// Shift_JIS and EUC-JP output is never longer than the input, but UTF-8 writes a Shift_JIS
// pair of two literal bytes as a three-byte character, one byte more for every two read.
constexpr size_t MaxDecodedLength(size_t inputLength) { return inputLength + inputLength / 2; }
