#pragma once

#include "decode/decode_context.h"
#include "decode/jis_bytes.h"
#include "decode/reader_result.h"

// Reads a run of Shift_JIS pairs at the escape's introducer at p, before `end`, each element an
// escape of the run's form or a literal byte ("%83A" and "\x83A" are ア), and writes each
// character in the output encoding. A pair the code table does not hold (a vendor extension,
// a user-defined lead F0-FC) is kept as its input elements as they stand, in every encoding.
// Accepted when at least one pair was.
ReaderResult ReadSjisRun(const unsigned char* p, const unsigned char* end, unsigned char* out,
                         DecodeContext* context);
// The same, written by `writer` (output_writers.h).
template <class Writer>
ReaderResult ReadSjisRunAs(Writer writer, const unsigned char* p, const unsigned char* end,
                           unsigned char* out, DecodeContext* context);
