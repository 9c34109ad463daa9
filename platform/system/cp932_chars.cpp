/*
 * Measures CP932 characters; a lead byte at the very end of the text counts as one byte.
 */
#include "platform/system/cp932_chars.h"

size_t Cp932CharLength(const std::string& cp932, size_t at) {
    const bool lead = IsCp932LeadByte(static_cast<unsigned char>(cp932[at]));
    return lead && at + 1 < cp932.size() ? 2 : 1;
}

int Cp932Width(std::string_view cp932) { return static_cast<int>(cp932.size()); }
