#pragma once

#include "decode/decode_context.h"
#include "decode/reader_result.h"

// Reads the run of raw bytes at p, whose first byte is 80-FF, before `end`, and writes it in the
// output encoding: a writer that logs the decoded request (IIS's cs-uri-stem, nginx with
// escape=json) leaves UTF-8, Shift_JIS or EUC-JP in the line as it came. Raw logs are mostly
// UTF-8: bytes 80-FF that are UTF-8 to their last are read so; others go through the EUC-JP and
// Shift_JIS readers in that order, whose Shift_JIS pairs may end in an ASCII byte (本 is 96 7B).
// What cannot be written as a character of the output (a byte that no reader takes, a
// character the encoding lacks, one that changes how the line is shown) is written as the
// escapes of its bytes, so that the output is always text of its encoding. Takes at least one
// byte.
ReaderResult ReadRawRun(const unsigned char* p, const unsigned char* end, unsigned char* out,
                        DecodeContext* context);
// The same, written by `writer` (output_writers.h).
template <class Writer>
ReaderResult ReadRawRunAs(Writer writer, const unsigned char* p, const unsigned char* end,
                          unsigned char* out, DecodeContext* context);
