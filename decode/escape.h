#pragma once

#include "decode/hex_digits.h"

// Escapes: a "%" and two hex digits. Helpers shared by the line decoder and the readers.

constexpr int kEscapeBytes = 3;

// The byte named by the escape at p ("%" and two hex digits of either case), or -1 when p does
// not hold one before `end`, the end of the record.
inline int EscapeByte(const unsigned char* p, const unsigned char* end) {
    if (end - p < kEscapeBytes || p[0] != '%') return -1;
    const int high = HexDigitValue(p[1]);
    if (high < 0) return -1;
    const int low = HexDigitValue(p[2]);
    if (low < 0) return -1;
    return high * 16 + low;
}

// Web servers write the raw bytes of a request line or header in their logs as "\xHH".
constexpr int kHexEscapeBytes = 4;
constexpr int kFirstHexEscapeByte = 0x80;

// The byte 80-FF named by the "\xHH" at p (digits of either case), or -1. Lower bytes stay as
// the server wrote them ("\x22" is a quote inside a quoted field, "\x1b" a terminal's escape).
inline int HexEscapeByte(const unsigned char* p, const unsigned char* end) {
    if (end - p < kHexEscapeBytes || p[0] != '\\' || p[1] != 'x') return -1;
    const int high = HexDigitValue(p[2]);
    if (high < kFirstHexEscapeByte / 16) return -1;
    const int low = HexDigitValue(p[3]);
    if (low < 0) return -1;
    return high * 16 + low;
}

// The two forms of escape, for the readers: a run of escapes is written in one form, which its
// first escape shows. With "\x" escapes read, a backslash is never a byte of its own (the server
// wrote a real one as "\\"), so it ends a run of either form; a "%" ends a run of "\x" escapes.
struct PercentEscape {
    static constexpr unsigned char kIntroducer = '%';
    static constexpr int kLength = kEscapeBytes;
    static int Byte(const unsigned char* p, const unsigned char* end) { return EscapeByte(p, end); }
    static bool EndsRun(unsigned char c, bool readHexEscapes) {
        return c == '\\' && readHexEscapes;
    }
};

struct HexEscape {
    static constexpr unsigned char kIntroducer = '\\';
    static constexpr int kLength = kHexEscapeBytes;
    static int Byte(const unsigned char* p, const unsigned char* end) {
        return HexEscapeByte(p, end);
    }
    static bool EndsRun(unsigned char c, bool) { return c == '%'; }
};

// True when the run at p, whose first byte is an escape's introducer, is written in "\x" form.
inline bool IsHexEscapeRun(const unsigned char* p, const unsigned char* end) {
    return p != end && *p == HexEscape::kIntroducer;
}

// 1 when the two digits name one of the 28 reserved ASCII characters, else 0. The first digit
// is compared exactly; the second may be lower case only in the rows that allow it.
int IsReservedEscape(unsigned char first, unsigned char second);
