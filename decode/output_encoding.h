#pragma once

struct CodeTable;

// The encodings the output can be written in, in the order of the window's encoding buttons.
enum class Encoding { kShiftJis, kEucJp, kUtf8 };

// How each output encoding writes what the readers read. The readers say what they found (a
// Unicode character, a JIS X 0208 pair, a Shift_JIS pair, a half-width katakana) and the
// encoding chosen for the run says how it is written, through the code table where it must.
//
// Every writer puts the character's bytes at out + *produced, adds their count to *produced
// and returns true; when the encoding has no form for the character it writes nothing and
// returns false, and the reader keeps the input as it stands. A pair of JIS X 0208 bytes has a
// form only when the code table holds its character, whatever the encoding, so that the
// output is always text of its encoding.
struct OutputEncoding {
    Encoding encoding;
    // A Unicode scalar value, U+0001 to U+10FFFF.
    bool (*writeCodePoint)(const CodeTable& table, unsigned codePoint, unsigned char* out,
                           int* produced);
    // A JIS X 0208 character; row and cell in their 7-bit form (0x21-0x7E).
    bool (*writeJis)(const CodeTable& table, unsigned char row, unsigned char cell,
                     unsigned char* out, int* produced);
    // A Shift_JIS pair: lead 81-9F or E0-FC, trail 40-7E or 80-FC.
    bool (*writeSjis)(const CodeTable& table, unsigned char lead, unsigned char trail,
                      unsigned char* out, int* produced);
    // A half-width katakana by its single-byte code, A1-DF.
    bool (*writeKana)(unsigned char kana, unsigned char* out, int* produced);
};

extern const OutputEncoding kShiftJisOutput;
extern const OutputEncoding kEucJpOutput;
extern const OutputEncoding kUtf8Output;

// The writers of an encoding.
const OutputEncoding& OutputEncodingFor(Encoding encoding);
