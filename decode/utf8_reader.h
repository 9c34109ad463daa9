#pragma once

#include "decode/decode_context.h"
#include "decode/reader_result.h"

// 1 when the escape at p may start a UTF-8 run: its first digit, before `end`, is "E" or "F",
// either case.
int ProbeUtf8Run(const unsigned char* p, const unsigned char* end);

// Reads a run of escaped three- and four-byte UTF-8 characters ("%E3%81%82", "%F0%9F%98%80")
// at the "%" at p, before `end`, and writes each in the output encoding. A group is read only when
// it is three or four escapes forming a real sequence; the run stops in front of the first other
// group. A character the encoding cannot write (for Shift_JIS and EUC-JP one the code table
// lacks, even through its JIS twin) is kept as its input bytes. Returns 1 when at least one
// group was read, else 0.
int ReadUtf8Run(const unsigned char* p, const unsigned char* end, unsigned char* out,
                DecodeContext* context, ReaderResult* result);
