/*
 * Tests that IsReservedEscape accepts exactly the listed two-digit rows, in either letter case,
 * and that EscapeByte decodes a "%" with two hex digits into a byte, giving -1 for anything else,
 * including an escape cut short by the end pointer.
 */
#include "decode/escape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(IsReservedEscape, MatchesExactlyTheTwentyEightRows) {
    const std::string reserved[] = {"21", "22", "23", "24", "25", "26", "27", "28", "29", "2B",
                                    "2C", "2F", "3A", "3B", "3C", "3D", "3E", "3F", "5B", "5C",
                                    "5D", "5E", "60", "7B", "7C", "7D", "7E", "7F"};
    int found = 0;
    // All 65536 byte pairs are checked, not just hex digits, so any byte outside the digit ranges
    // must be refused.
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const std::string digits{static_cast<char>(first), static_cast<char>(second)};
            bool expected = false;
            for (const std::string& row : reserved) {
                // Only the second digit of a row can be a letter, so a row like 3A also matches
                // 3a; adding 32 turns 'A'-'F' into 'a'-'f'.
                const bool lowerCaseRow = row[1] >= 'A' && row[1] <= 'F';
                expected |=
                    digits == row ||
                    (lowerCaseRow && digits == std::string{row[0], static_cast<char>(row[1] + 32)});
            }
            ASSERT_EQ(IsReservedEscape(static_cast<unsigned char>(first),
                                       static_cast<unsigned char>(second)),
                      expected)
                << "digits " << digits;
            found += expected;
        }
    }
    EXPECT_EQ(found, 28 + 18);  // every row, and the lower-case form of the 18 lettered ones
}

TEST(EscapeByte, ReadsTwoHexDigitsOfEitherCaseAndStopsAtTheEnd) {
    const struct {
        const char* text;
        int byte;
    } cases[] = {{"%E3", 0xE3}, {"%e3", 0xE3}, {"%0a", 0x0A}, {"%", -1},  {"%4", -1},
                 {"%zz", -1},   {"%G0", -1},   {"x41", -1},   {"%4 ", -1}};
    for (const auto& c : cases) {
        // The end comes from strlen, so "%4" runs out of bytes at the end pointer rather than at
        // the terminator.
        const auto* text = reinterpret_cast<const unsigned char*>(c.text);
        EXPECT_EQ(EscapeByte(text, text + std::strlen(c.text)), c.byte) << c.text;
    }
    const auto* escape = reinterpret_cast<const unsigned char*>("%E3");
    EXPECT_EQ(EscapeByte(escape, escape + 2), -1);  // the record ends before the second digit
}

}  // namespace
