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

// Value 0-15 of a hexadecimal digit of either case, or -1 for any other byte.
inline int HexDigitValue(unsigned char c) { return hex_detail::kAnyCase[c]; }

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
