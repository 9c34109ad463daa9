#pragma once

#include <cstddef>

#include "decode/output_encoding.h"

// Decodes one record, a NUL-terminated line of the log, into out: "+" becomes a space inside
// form values, reserved escapes become their characters, and Japanese text escaped as UTF-8,
// EUC-JP or Shift_JIS is written in the output encoding. Writes no NUL (the caller's
// zero-filled buffer ends the output) and returns the number of bytes written, which is never
// more than MaxDecodedLength of the input's length. Sets g_bLineDone before it returns.
int DecodeLine(const unsigned char* in, unsigned char* out, const OutputEncoding& encoding);

// The same, with the encoding named by its settings byte ('s', 'e', 'w').
inline int DecodeLine(const unsigned char* in, unsigned char* out, char outCode) {
    return DecodeLine(in, out, OutputEncodingFor(outCode));
}

// The most bytes DecodeLine writes for a record of inputLength bytes, whatever the encoding:
// Shift_JIS and EUC-JP output is never longer than the input, but UTF-8 writes a Shift_JIS
// pair of two literal bytes as a three-byte character, one byte more for every two read.
constexpr size_t MaxDecodedLength(size_t inputLength) { return inputLength + inputLength / 2; }
