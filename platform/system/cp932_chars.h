#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The characters of a CP932 text: a lead byte and the byte after it make one double-byte
// character, every other byte is a character of its own.

// The two ranges of lead bytes.
constexpr unsigned char kCp932FirstLead = 0x81;
constexpr unsigned char kCp932LastLowLead = 0x9F;
constexpr unsigned char kCp932FirstHighLead = 0xE0;
constexpr unsigned char kCp932LastLead = 0xFC;
constexpr int kCp932LeadBytes =
    (kCp932LastLowLead - kCp932FirstLead + 1) + (kCp932LastLead - kCp932FirstHighLead + 1);

constexpr bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= kCp932FirstLead && byte <= kCp932LastLowLead) ||
           (byte >= kCp932FirstHighLead && byte <= kCp932LastLead);
}

// Bytes of the CP932 character at cp932[at]: 2 for a lead byte followed by a byte, else 1.
size_t Cp932CharLength(const std::string& cp932, size_t at);

// Cells that a CP932 text takes on a terminal: a double-byte character is drawn two cells
// wide and a single byte (ASCII, half-width katakana) one, so a character is as wide as it
// is long.
int Cp932Width(std::string_view cp932);
