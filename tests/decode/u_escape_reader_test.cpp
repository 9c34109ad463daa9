/*
 * Tests the reader of runs of %uHHHH escapes, which writes each unit, or each surrogate pair as
 * one character, in Shift_JIS, EUC-JP or UTF-8, and keeps a character the target lacks as its
 * escape text.
 */
#include "decode/u_escape_reader.h"

#include <gtest/gtest.h>

#include "tests/decode/decode_test_support.h"

namespace {

class UEscapeReader : public testing::Test {
  protected:
    void SetUp() override { LoadShippedCodeTable(); }
};

// A pair combines as ((high - 0xD800) << 10 | (low - 0xDC00)) + 0x10000, so DBFF DFFD gives
// 0xFFC00 + 0x3FD + 0x10000 = 0x10FFFD. The 'u' and the hex digits may be in either case, and the
// run ends at plain text or at a %HH escape.
TEST_F(UEscapeReader, ReadsUnitsAndSurrogatePairs) {
    ExpectReads(ReadUEscapeRun,
                {
                    {"%u30C6%u30B9%u30C8", 's', 1, 18, "\x83\x65\x83\x58\x83\x67"},  // テスト
                    {"%u30c6%U30B9", 'e', 1, 12, "\xA5\xC6\xA5\xB9"},
                    {"%u30C6", 'w', 1, 6, "\xE3\x83\x86"},
                    {"%u00A0%u07FF%uFFFD", 'w', 1, 18, "\xC2\xA0\xDF\xBF\xEF\xBF\xBD"},
                    {"%uD800%uDC00", 'w', 1, 12, "\xF0\x90\x80\x80"},  // U+10000
                    {"%uDBFF%uDFFD", 'w', 1, 12, "\xF4\x8F\xBF\xBD"},  // U+10FFFD
                    {"%uD842%uDFB7", 's', 1, 12, "%uD842%uDFB7"},      // 𠮷: not in JIS X 0208
                    {"%u2015%u2014", 's', 1, 12, "\x81\x5C\x81\x5C"},  // ― and its twin
                    {"%u30C6x", 's', 1, 6, "\x83\x65"},
                    {"%u30C6%E3%81%82", 's', 1, 6, "\x83\x65"},
                });
}

// A high surrogate with no low one after it, or a low one alone, stops the run before it, so after
// %u30C6 only six characters are read. ASCII and C1 control units, cut units and a plain %HH read
// nothing.
TEST_F(UEscapeReader, StopsAtLoneSurrogatesAsciiAndC1ControlsAndCutUnits) {
    ExpectReads(ReadUEscapeRun, {
                                    {"%uD83D", 'w', 0, 0, ""},
                                    {"%uD83Dx", 'w', 0, 0, ""},
                                    {"%uD83D%u30C6", 'w', 0, 0, ""},
                                    {"%uD83D%uD83D", 'w', 0, 0, ""},
                                    {"%uDE00", 'w', 0, 0, ""},
                                    {"%u30C6%uDE00", 'w', 1, 6, "\xE3\x83\x86"},
                                    {"%u0041", 'w', 0, 0, ""},
                                    {"%u0000", 'w', 0, 0, ""},
                                    {"%u009B", 'w', 0, 0, ""},
                                    {"%u30C", 'w', 0, 0, ""},
                                    {"%u30CG", 'w', 0, 0, ""},
                                    {"%uD83D%uDE0", 'w', 0, 0, ""},
                                    {"%30C6", 'w', 0, 0, ""},
                                });
}

}  // namespace
