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

// 1 when the two digits name one of the 28 reserved ASCII characters, else 0. The first digit
// is compared exactly; the second may be lower case only in the rows that allow it.
int IsReservedEscape(unsigned char first, unsigned char second);
