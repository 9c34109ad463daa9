/*
 * Tests the reader that turns a run of Shift_JIS pairs, given as %HH escapes, literal bytes or
 * \xHH escapes, into Shift_JIS, EUC-JP or UTF-8 output, and the SjisToEuc arithmetic. In each row,
 * after the input and the output letter ('s', 'e' or 'w'), come 1 or 0 for whether a run was read,
 * the count of input characters it covers and the bytes written. A run ends before the first text
 * that cannot start a pair, and a run whose first pair is incomplete reads nothing.
 */
#include "decode/sjis_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "decode/code_table.h"
#include "tests/decode/decode_test_support.h"

namespace {

// Every test of the reader looks pairs up in the shipped code table.
class SjisReader : public testing::Test {
  protected:
    void SetUp() override { LoadShippedCodeTable(); }
};

// %E3%81 after あ is read as one more pair, since E3 can lead a pair and 81 can follow it, leaving
// the final %82 unread. A lead followed by a space, '+', '&', a line end, the text's end or bad
// hex reads nothing at all, and 7F cannot lead a pair.
TEST_F(SjisReader, ReadsPairsOfEscapesAndLiteralBytes) {
    ExpectReads(ReadSjisRun, {
                                 {"%82%A0", 's', 1, 6, "\x82\xA0"},
                                 {"%82%A0", 'e', 1, 6, "\xA4\xA2"},
                                 {"%83A", 's', 1, 4,
                                  "\x83"
                                  "A"},
                                 {"%83A", 'e', 1, 4, "\xA5\xA2"},
                                 {"%88%9F%82%A0", 's', 1, 12, "\x88\x9F\x82\xA0"},
                                 {"%82%A0abc", 's', 1, 6, "\x82\xA0"},
                                 {"%82%A0%E3%81%82", 's', 1, 12, "\x82\xA0\xE3\x81"},
                                 {"%82%A0&%82%A0", 's', 1, 6, "\x82\xA0"},
                                 {"%82%20x", 's', 0, 0, ""},
                                 {"%82+", 's', 0, 0, ""},
                                 {"%82&", 's', 0, 0, ""},
                                 {"%82", 's', 0, 0, ""},
                                 {"%82\n", 's', 0, 0, ""},
                                 {"%82%zz", 's', 0, 0, ""},
                                 {"%7F%A0", 's', 0, 0, ""},
                             });
}

// Pairs in the byte ranges that are no character were copied, and the output was no longer
// Shift_JIS or EUC-JP text.
TEST_F(SjisReader, KeepsPairsTheTableLacksAsTheyStandInEveryEncoding) {
    // A pair the table has no character for is copied as its original text, escape or literal, and
    // reading goes on past it, so %F0%9F is part of the 12 characters read.
    ExpectReads(ReadSjisRun, {
                                 {"%82%A0%F0%9Fx", 'e', 1, 12, "\xA4\xA2%F0%9F"},
                                 {"%F0%9F", 's', 1, 6, "%F0%9F"},  // user-defined
                                 {"%FCA%82%A0", 'e', 1, 10, "%FCA\xA4\xA2"},
                                 {"%84%D8", 's', 1, 6, "%84%D8"},  // row 8 ends at 84 BE
                                 {"%84%D8", 'e', 1, 6, "%84%D8"},
                                 {"%87%40%82%A0", 's', 1, 12, "%87%40\x82\xA0"},  // ①
                                 {"%87@", 'e', 1, 4, "%87@"},
                                 {"%82%A0\x85\x40", 's', 1, 8, "\x82\xA0\x85\x40"},
                             });
}

// Web servers log a raw byte 80-FF as "\xHH" and a printable one as it is: "\x83A" is ア.
TEST_F(SjisReader, ReadsHexEscapesAndLiteralBytesAsARunOfTheirOwn) {
    // These runs take only \xHH escapes and literal printable bytes: a %HH escape ends the run
    // after a full pair, or spoils its first pair. A trail written as \x41 or as a logged
    // backslash completes no pair.
    ExpectReads(ReadSjisRun, {
                                 {R"(\x83A\x82\xa0)", 's', 1, 13, "\x83\x41\x82\xA0"},
                                 {R"(\x83A)", 'e', 1, 5, "\xA5\xA2"},
                                 {R"(\x83A)", 'w', 1, 5, "\xE3\x82\xA2"},
                                 {R"(\x87@)", 's', 1, 5, R"(\x87@)"},  // no JIS X 0208 character
                                 {R"(\x82\xa0%82%A0)", 's', 1, 8, "\x82\xA0"},
                                 {R"(\x82%A0)", 's', 0, 0, ""},
                                 {R"(\x83\\)", 's', 0, 0, ""},  // a logged backslash
                                 {R"(\x83\x41)", 's', 0, 0, ""},
                                 {R"(\x83+)", 's', 0, 0, ""},
                             });
}

// For UTF-8 output each pair is looked up in the table, so six escaped characters become three
// bytes. Pairs with no entry, user-defined or vendor, are copied as they stand and reading goes
// on.
TEST_F(SjisReader, WritesUtf8ThroughTheTableAndKeepsWhatItLacks) {
    ExpectReads(ReadSjisRun,
                {
                    {"%82%A0", 'w', 1, 6, "\xE3\x81\x82"},
                    {"%83A", 'w', 1, 4, "\xE3\x82\xA2"},  // ア
                    {"%82%A0\x82\xA2", 'w', 1, 8,
                     "\xE3\x81\x82\xE3\x81\x84"},     // a literal pair grows by a byte
                    {"%87%40", 'w', 1, 6, "%87%40"},  // a vendor extension: ①
                    {"%87@%82%A0", 'w', 1, 10, "%87@\xE3\x81\x82"},
                    {"%F0%9F%82%A0", 'w', 1, 12, "%F0%9F\xE3\x81\x82"},  // user-defined
                    {"%82%A0\xF0\x40", 'w', 1, 8, "\xE3\x81\x82\xF0\x40"},
                    {"%82%20x", 'w', 0, 0, ""},
                });
}

// Each lead byte covers two JIS rows and the trail tells which: 81 40 gives the first cell, A1 A1,
// and 9F FC the second row's last cell, DE FE, with leads from E0 continuing after 9F (E0 40 gives
// DF A1). Trail 80 gives A1 E0, 63 cells after 40 rather than 64, because trail 7F is no cell.
TEST(SjisToEuc, ConvertsTheJisX0208Area) {
    const struct {
        unsigned char lead, trail, euc0, euc1;
    } cases[] = {{0x81, 0x40, 0xA1, 0xA1}, {0x88, 0x9F, 0xB0, 0xA1}, {0xE0, 0x40, 0xDF, 0xA1},
                 {0x9F, 0xFC, 0xDE, 0xFE}, {0xEA, 0xA4, 0xF4, 0xA6}, {0x81, 0x80, 0xA1, 0xE0}};
    for (const auto& c : cases) {
        unsigned char euc[2];
        SjisToEuc(c.lead, c.trail, euc);
        EXPECT_EQ(euc[0], c.euc0) << std::hex << int{c.lead} << int{c.trail};
        EXPECT_EQ(euc[1], c.euc1) << std::hex << int{c.lead} << int{c.trail};
    }
}

TEST(SjisToEuc, AgreesWithTheCodeTableForEveryCharacter) {
    LoadShippedCodeTable();
    int checked = 0;
    for (int row = 0x21; row <= 0x7E; ++row) {
        for (int cell = 0x21; cell <= 0x7E; ++cell) {
            unsigned char sjis[2];
            int produced = 0;
            // JisToSjis fails for cells with no character, which are skipped rather than checked.
            if (!JisToSjis(TestCodeTable(), static_cast<unsigned char>(row),
                           static_cast<unsigned char>(cell), sjis, &produced))
                continue;
            unsigned char euc[2];
            SjisToEuc(sjis[0], sjis[1], euc);
            // ASSERT ends the test at the first disagreement instead of reporting thousands.
            ASSERT_EQ(euc[0], row | 0x80);
            ASSERT_EQ(euc[1], cell | 0x80);
            ++checked;
        }
    }
    // 6879 is the number of characters in JIS X 0208, so a table that lost or gained a cell also
    // fails.
    EXPECT_EQ(checked, 6879);
}

}  // namespace
