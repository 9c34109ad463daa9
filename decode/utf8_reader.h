#pragma once

#include "decode/decode_context.h"
#include "decode/escape.h"
#include "decode/reader_result.h"

// The UTF-8 reader takes runs of escaped UTF-8 characters, "%HH" or "\xHH" (one form a run),
// at the escape's introducer at p, before `end`, or runs of raw UTF-8 at a byte 80-FF.

// True when the escape at p may start a three- or four-byte UTF-8 character: its first digit is
// "E" or "F", either case. Inline: the line decoder asks at every escape.
inline bool ProbeUtf8Run(const unsigned char* p, const unsigned char* end) {
    const int firstDigit = IsHexEscapeRun(p, end) ? 2 : 1;
    if (end - p <= firstDigit) return false;
    const unsigned char c = p[firstDigit];
    return c == 'E' || c == 'e' || c == 'F' || c == 'f';
}

// Reads a run of escaped two-, three- and four-byte UTF-8 characters ("%C3%A9", "%E3%81%82",
// "%F0%9F%98%80") and writes each in the output encoding. A group is read only when it is two,
// three or four escapes forming a real sequence; the run stops in front of the first other
// group. A character the encoding cannot write (for Shift_JIS and EUC-JP one the code table
// lacks, even through its JIS twin) or that changes how the line is shown is kept as its input
// bytes, escapes as written and raw bytes as escapes. A raw run reads raw C1 controls too, to
// write them as escapes. Accepted when at least one group was read.
ReaderResult ReadUtf8Run(const unsigned char* p, const unsigned char* end, unsigned char* out,
                         DecodeContext* context);
// The same, written by `writer` (output_writers.h).
template <class Writer>
ReaderResult ReadUtf8RunAs(Writer writer, const unsigned char* p, const unsigned char* end,
                           unsigned char* out, DecodeContext* context);

// The same, with a run of "%HH" escapes decoded ahead a vector at a time (escape_run.h) unless
// it fills what that holds: what the decoder compiled for an encoding reads, as UTF-8 runs are
// long enough for it to pay. ReadUtf8RunAs is its twin.
template <class Writer>
ReaderResult ReadUtf8RunAheadAs(Writer writer, const unsigned char* p, const unsigned char* end,
                                unsigned char* out, DecodeContext* context);

// The input bytes ReadUtf8Run would take at p, found without writing anything.
int MeasureUtf8Run(const unsigned char* p, const unsigned char* end);

// True for the lead byte of a two-byte UTF-8 character, C2-DF. These bytes also lead EUC-JP
// kanji, so such a run has two readings.
constexpr bool IsTwoByteUtf8Lead(int b) { return b >= 0xC2 && b <= 0xDF; }
