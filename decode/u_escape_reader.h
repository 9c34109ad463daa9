#pragma once

#include "decode/decode_context.h"
#include "decode/reader_result.h"

// True when p holds "%u" or "%U", the start of an escaped UTF-16 unit, before `end`.
bool ProbeUEscapeRun(const unsigned char* p, const unsigned char* end);

// True when p holds "\u", the start of JSON's escaped UTF-16 unit, before `end`.
bool ProbeJsonEscapeRun(const unsigned char* p, const unsigned char* end);

// Reads a run of "%uXXXX" escapes, the UTF-16 units that JavaScript's escape() wrote
// ("%u30C6%u30B9%u30C8" is テスト), at the "%" at p, before `end`, and writes each character in
// the output encoding, or as its input when the encoding cannot write it (for Shift_JIS and
// EUC-JP one the code table lacks, even through its JIS twin). A high surrogate followed by a
// "%u" low surrogate is one character. The run ends in front of a lone surrogate and of a unit
// below 00A0 (ASCII and the C1 controls), which stay as written. Accepted when at least one
// character was read.
ReaderResult ReadUEscapeRun(const unsigned char* p, const unsigned char* end, unsigned char* out,
                            DecodeContext* context);

// Reads a run of JSON's "\uXXXX" escapes ("\u691c\u7d22" is 検索; digits of either case) at the
// backslash at p, before `end`, as ReadUEscapeRun reads "%uXXXX": a surrogate pair is two
// "\u" escapes, and lone surrogates and units below 00A0 stay as written.
ReaderResult ReadJsonEscapeRun(const unsigned char* p, const unsigned char* end, unsigned char* out,
                               DecodeContext* context);

// The same two, written by `writer` (output_writers.h).
template <class Writer>
ReaderResult ReadUEscapeRunAs(Writer writer, const unsigned char* p, const unsigned char* end,
                              unsigned char* out, DecodeContext* context);
template <class Writer>
ReaderResult ReadJsonEscapeRunAs(Writer writer, const unsigned char* p, const unsigned char* end,
                                 unsigned char* out, DecodeContext* context);
