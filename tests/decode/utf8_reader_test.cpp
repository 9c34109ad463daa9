#include "decode/utf8_reader.h"

#include <gtest/gtest.h>

#include "tests/decode/decode_test_support.h"

namespace {

class Utf8Reader : public testing::Test {
  protected:
    void SetUp() override { LoadShippedCodeTable(); }
};

TEST_F(Utf8Reader, ReadsRunsOfValidGroups) {
    ExpectReads(ReadUtf8Run, {
                                 {"%E3%81%82", 's', 1, 9, "\x82\xA0"},
                                 {"%E3%81%82", 'e', 1, 9, "\xA4\xA2"},
                                 {"%e3%81%82", 's', 1, 9, "\x82\xA0"},
                                 {"%E3%81%82%E3%81%84", 's', 1, 18, "\x82\xA0\x82\xA2"},
                                 {"%E3%81%82%21x", 's', 1, 9,
                                  "\x82\xA0"},  // stops in front of a reserved escape
                                 {"%E3%81%82abc", 's', 1, 9, "\x82\xA0"},
                                 {"%E3%81%82&x=%E3%81%84", 's', 1, 9, "\x82\xA0"},
                                 {"%E4%BA%9C%E3%81%82+", 'e', 1, 18, "\xB0\xA1\xA4\xA2"},  // 亜あ
                             });
}

TEST_F(Utf8Reader, NeverReadsAGroupThatIsNotThreeEscapesOfARealSequence) {
    ExpectReads(ReadUtf8Run,
                {
                    {"%E3%81%82%20x\n", 's', 1, 9, "\x82\xA0"},  // the line end is never eaten
                    {"%E3%81%82%E3%81", 's', 1, 9, "\x82\xA0"},
                    {"%E3%81\n", 's', 0, 0, ""},  // a cut-off group is no character
                    {"%E3%81%8", 's', 0, 0, ""},
                    {"%E3%81%8G", 's', 0, 0, ""},
                    {"%E3%81x82", 's', 0, 0, ""},
                    {"%E3%C1%82", 's', 0, 0, ""},  // second byte no continuation
                    {"%E3%81%02", 's', 0, 0, ""},
                    {"%E0%81%82", 's', 0, 0, ""},  // overlong
                    {"%ED%A0%80", 's', 0, 0, ""},  // surrogate
                    {"%EZ%81%82", 's', 0, 0, ""},
                });
}

TEST_F(Utf8Reader, KeepsCharactersTheTableLacksAndTriesTheirJisTwins) {
    ExpectReads(ReadUtf8Run,
                {
                    {"%E2%98%83", 's', 1, 9, "%E2%98%83"},  // ☃, not in JIS X 0208
                    {"%E3%81%82%E2%98%83%E3%81%84", 's', 1, 27, "\x82\xA0%E2%98%83\x82\xA2"},
                    {"%EF%BD%9E", 's', 1, 9, "\x81\x60"},  // U+FF5E as the wave dash
                    {"%EF%BD%9E", 'e', 1, 9, "\xA1\xC1"},
                    {"%E2%88%A5", 's', 1, 9, "\x81\x61"},  // U+2225 as U+2016
                    {"%EF%BC%8D", 's', 1, 9, "\x81\x7C"},  // U+FF0D as U+2212
                    {"%EF%BF%A0", 's', 1, 9, "\x81\x91"},  // U+FFE0 as U+00A2
                    {"%EF%BF%A1", 's', 1, 9, "\x81\x92"},  // U+FFE1 as U+00A3
                    {"%EF%BF%A2", 's', 1, 9, "\x81\xCA"},  // U+FFE2 as U+00AC
                    {"%E2%80%94", 's', 1, 9, "\x81\x5C"},  // U+2014 as U+2015
                });
}

TEST(ProbeUtf8Run, LooksAtTheFirstDigitOnly) {
    EXPECT_TRUE(ProbeUtf8Run(reinterpret_cast<const unsigned char*>("%E3")));
    EXPECT_TRUE(ProbeUtf8Run(reinterpret_cast<const unsigned char*>("%eZ")));
    EXPECT_FALSE(ProbeUtf8Run(reinterpret_cast<const unsigned char*>("%A4")));
    EXPECT_FALSE(ProbeUtf8Run(reinterpret_cast<const unsigned char*>("%")));
}

}  // namespace
