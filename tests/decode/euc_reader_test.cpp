#include "decode/euc_reader.h"

#include <gtest/gtest.h>

#include "tests/decode/decode_test_support.h"

namespace {

class EucReader : public testing::Test {
  protected:
    void SetUp() override { LoadShippedCodeTable(); }
};

TEST_F(EucReader, ReadsKanjiPairs) {
    ExpectReads(
        ReadEucRun,
        {
            {"%A4%A2", 's', 1, 6, "\x82\xA0"},
            {"%A4%A2", 'e', 1, 6, "\xA4\xA2"},
            {"%a4%a2", 's', 1, 6, "\x82\xA0"},
            {"%B0%A1%A4%A2&x=1", 's', 1, 12, "\x88\x9F\x82\xA0"},
            {"%B0%A1%A4", 's', 1, 6, "\x88\x9F"},  // a first byte left alone stays unread
            {"%C3%A9", 's', 1, 6, "\x92\x48"},     // two-byte UTF-8 é reads as 辿
            {"%B1%B2", 'e', 1, 6, "\xB1\xB2"},  // half-width katakana ｱｲ in Shift_JIS read as 渦
            {"%A4%A2", 'w', 1, 6, "\xE3\x81\x82"},
            {"%B0%A1%A1%C1", 'w', 1, 12, "\xE4\xBA\x9C\xE3\x80\x9C"},  // 亜 and the wave dash
            {"%A1%F1", 'w', 1, 6, "\xC2\xA2"},                         // ¢
        });
}

TEST_F(EucReader, RefusesPairsThatAreNoJisX0208Kanji) {
    ExpectReads(ReadEucRun, {
                                {"%A4%21", 's', 0, 0, ""},  // no top bit
                                {"%F5%A1", 's', 0, 0, ""},  // beyond row 84
                                {"%8F%A1", 's', 0, 0, ""},  // three-byte code
                                {"%8E%B1", 's', 0, 0, ""},  // katakana without the rule
                                {"%B0%9F", 's', 0, 0, ""},  // second byte below A1
                                {"%B0%FF", 's', 0, 0, ""},  // second byte FF
                                {"%A4%A2%B0%9F", 's', 1, 6, "\x82\xA0"},
                                {"%A4%zz", 's', 0, 0, ""},
                                {"%A4%A", 's', 0, 0, ""},
                            });
}

TEST_F(EucReader, ReadsHexEscapesAsARunOfTheirOwn) {
    ExpectReads(ReadEucRun, {
                                {R"(\xa4\xa2\xB0\xA1)", 's', 1, 16, "\x82\xA0\x88\x9F"},
                                {R"(\xa4\xa2)", 'w', 1, 8, "\xE3\x81\x82"},
                                {R"(\xa4\xa2%B0%A1)", 'e', 1, 8, "\xA4\xA2"},
                                {R"(\xa9\xa1)", 'e', 1, 8, R"(\xa9\xa1)"},
                                {R"(\xa4\x22)", 's', 0, 0, ""},
                                {R"(\xa4\xa)", 's', 0, 0, ""},
                                {R"(\xa4%A2)", 's', 0, 0, ""},
                            });
}

TEST_F(EucReader, KeepsKanjiTheTableLacks) {
    ExpectReads(ReadEucRun, {{"%A9%A1", 's', 1, 6, "%A9%A1"}});  // row 9 holds no character
    ExpectReads(ReadEucRun, {{"%A9%A1", 'e', 1, 6, "%A9%A1"}});  // copied, it was no EUC-JP
    ExpectReads(ReadEucRun, {{"%A4%A2%A9%A1", 'w', 1, 12, "\xE3\x81\x82%A9%A1"}});
}

TEST_F(EucReader, ReadsHalfWidthKatakanaAfterAKanjiUnderTheRule) {
    RecordState record;
    record.eucKana = true;
    ExpectReads(ReadEucRun, {{"%8E%B1", 's', 0, 0, ""}}, &record);  // no kanji earlier
    ExpectReads(ReadEucRun, {{"%B0%A1%8E%B1", 's', 1, 12, "\x88\x9F\xB1"}}, &record);
    EXPECT_TRUE(record.kanjiSeen);
    ExpectReads(ReadEucRun, {{"%8E%B1%8E%DF", 'e', 1, 12, "\x8E\xB1\x8E\xDF"}},
                &record);  // the flag carries to a later run of the record
    ExpectReads(ReadEucRun, {{"%8E%E0", 's', 0, 0, ""}}, &record);
    ExpectReads(ReadEucRun,
                {{"%8E%A1%8E%B1%8E%DF", 'w', 1, 18,
                  "\xEF\xBD\xA1\xEF\xBD\xB1\xEF\xBE\x9F"}},  // U+FF61-FF9F
                &record);
    RecordState withoutRule;
    ExpectReads(ReadEucRun, {{"%B0%A1", 's', 1, 6, "\x88\x9F"}}, &withoutRule);
    EXPECT_FALSE(withoutRule.kanjiSeen);
}

}  // namespace
