#pragma once

#include <array>

// Escapes: a "%" and two bytes. Helpers shared by the line decoder and the readers.

namespace escape_detail {

constexpr std::array<signed char, 256> BuildHexValues() {
    std::array<signed char, 256> values{};
    for (int c = 0; c < 256; ++c) values[c] = -1;
    for (int d = 0; d < 10; ++d) values['0' + d] = static_cast<signed char>(d);
    for (int d = 0; d < 6; ++d) {
        values['A' + d] = static_cast<signed char>(10 + d);
        values['a' + d] = static_cast<signed char>(10 + d);
    }
    return values;
}

inline constexpr std::array<signed char, 256> kHexValues = BuildHexValues();

}  // namespace escape_detail

// Value 0-15 of a hexadecimal digit of either case, or -1 for any other byte.
inline int HexDigitValue(unsigned char c) { return escape_detail::kHexValues[c]; }

// The byte named by the escape at p ("%" and two hex digits of either case), or -1 when p does
// not hold one. Reads p[2] only when p[1] is a digit, so it never reads past a record's NUL.
inline int EscapeByte(const unsigned char* p) {
    if (p[0] != '%') return -1;
    const int high = HexDigitValue(p[1]);
    if (high < 0) return -1;
    const int low = HexDigitValue(p[2]);
    if (low < 0) return -1;
    return high * 16 + low;
}

// 1 when the two digits name one of the 28 reserved ASCII characters, else 0. The first digit
// is compared exactly; the second may be lower case only in the rows that allow it.
int IsReservedEscape(unsigned char first, unsigned char second);
