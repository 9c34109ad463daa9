#pragma once

#include <cstddef>

// Bytes of the UTF-8 character that starts with `lead`: 1 for ASCII, 2 to 4 for a lead byte,
// 0 for a byte that starts no character (a continuation byte, an overlong lead, or a lead
// beyond U+10FFFF).
constexpr size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}
