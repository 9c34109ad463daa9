#pragma once

#include <array>

// Hexadecimal digits, as escapes and the code table write them.

namespace hex_detail {

constexpr std::array<signed char, 256> BuildDigitValues(bool lowerCase) {
    std::array<signed char, 256> values{};
    for (int c = 0; c < 256; ++c) values[c] = -1;
    for (int d = 0; d < 10; ++d) values['0' + d] = static_cast<signed char>(d);
    for (int d = 0; d < 6; ++d) {
        values['A' + d] = static_cast<signed char>(10 + d);
        if (lowerCase) values['a' + d] = static_cast<signed char>(10 + d);
    }
    return values;
}

inline constexpr std::array<signed char, 256> kAnyCase = BuildDigitValues(true);
inline constexpr std::array<signed char, 256> kUpperCase = BuildDigitValues(false);

}  // namespace hex_detail

// One more than the byte that two hex digits of either case name, for every pair of bytes
// (first * 256 + second), or 0 where either is no digit: an escape's digits are read with one
// load. Built at compile time, where 0 costs nothing; of its 128 KiB an escape touches the few
// lines of the digits' rows.
using HexPairTable = std::array<unsigned short, 0x10000>;
extern const HexPairTable kHexPairBytes;

// The byte named by two hex digits of either case, or -1.
inline int HexPairValue(unsigned char first, unsigned char second) {
    return kHexPairBytes[static_cast<unsigned>(first) << 8 | second] - 1;
}

// Value 0-15 of a hexadecimal digit of either case, or -1 for any other byte.
constexpr int HexDigitValue(unsigned char c) { return hex_detail::kAnyCase[c]; }

// The same for upper-case digits only: the code table's keys are matched that strictly.
inline int UpperHexDigitValue(unsigned char c) { return hex_detail::kUpperCase[c]; }

// The number written by `digits` hex digits at p (either case, or upper case only), or -1 when
// one of them is not a digit.
inline int ParseHex(const unsigned char* p, int digits, bool upperCaseOnly) {
    int value = 0;
    for (int k = 0; k < digits; ++k) {
        const int digit = upperCaseOnly ? UpperHexDigitValue(p[k]) : HexDigitValue(p[k]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}
