#pragma once

#include <cstddef>
#include <cstdint>

#include "decode/decode_context.h"

// Decodes the record that starts at `in`, a line of the log, into out: "+" becomes a space
// inside form values, reserved escapes become their characters, and Japanese text escaped as
// UTF-8, EUC-JP or Shift_JIS is written in the context's output encoding. The record ends after
// its LF, or at `end`; *next is set to the byte after it. Reads nothing past the record's end
// and writes no NUL. Returns the number of bytes written, which is never more than
// MaxDecodedLength of the record's length and the context. With doubled escapes read, a record
// that holds one is read on from it undone, in the context's `undone` (*next is still set in the
// record). The record's own state in the context (the katakana rule's) is the caller's to clear.
int DecodeRecord(const unsigned char* in, const unsigned char* end, unsigned char* out,
                 DecodeContext* context, const unsigned char** next);

// DecodeRecord written through the context's OutputEncoding pointers rather than by writers
// compiled for its encoding, and reading every run escape by escape where DecodeRecord decodes
// some ahead: the twin that the fuzzer holds DecodeRecord to, byte for byte.
int DecodeRecordThroughPointers(const unsigned char* in, const unsigned char* end,
                                unsigned char* out, DecodeContext* context,
                                const unsigned char** next);

// Decodes the records at `in` one after another, each as DecodeRecord does, with its record
// state cleared after it and its LF written as CR LF: the batch converter's records, without a
// call for each. Stops at `end`, or before a record when the `room` bytes left at out might not
// hold the rest of the text decoded (MaxDecodedLength) and a CR. *next is set to where it
// stopped, and the records decoded are added to *records. Returns the number of bytes written.
size_t DecodeRecordsWithCrLf(const unsigned char* in, const unsigned char* end, unsigned char* out,
                             size_t room, DecodeContext* context, const unsigned char** next,
                             int64_t* records);

// Decodes the `length` bytes at `in`, one record or several, each as DecodeRecord does and with
// its record state cleared after it, as both programs convert records.
int DecodeLine(const unsigned char* in, size_t length, unsigned char* out, DecodeContext* context);

// The most bytes the decoder writes for a record of inputLength bytes, whatever the encoding:
// Shift_JIS and EUC-JP output is never longer than the input, but UTF-8 writes a Shift_JIS
// pair of two literal bytes as a three-byte character, one byte more for every two read.
constexpr size_t MaxDecodedLength(size_t inputLength) { return inputLength + inputLength / 2; }

// The same for a context that reads raw bytes: a raw byte that is no character of the output
// encoding is written as its three-byte escape.
constexpr int kRawByteGrowth = 3;
constexpr size_t MaxDecodedLength(size_t inputLength, const DecodeContext& context) {
    return context.readRawBytes ? inputLength * kRawByteGrowth : MaxDecodedLength(inputLength);
}
