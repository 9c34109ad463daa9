#pragma once

#include "decode/decode_context.h"
#include "decode/reader_result.h"

// Reads a run of escaped EUC-JP pairs ("%A4%A2", or "\xa4\xa2": one form a run) at the escape's
// introducer at p, before `end`, and writes each character in the output encoding, or as its
// input bytes when the encoding cannot write it (every encoding needs the code table to hold
// it). With the katakana rule on, a pair 8E A1-DF that follows a kanji pair of the same record
// is a half-width katakana. Accepted when at least one pair was; otherwise nothing is written.
ReaderResult ReadEucRun(const unsigned char* p, const unsigned char* end, unsigned char* out,
                        DecodeContext* context);
// The same, written by `writer` (output_writers.h).
template <class Writer>
ReaderResult ReadEucRunAs(Writer writer, const unsigned char* p, const unsigned char* end,
                          unsigned char* out, DecodeContext* context);
