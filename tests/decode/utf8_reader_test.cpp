/*
 * Tests the reader of runs of percent-escaped UTF-8 groups, and of \xHH groups as a run of their
 * own, which writes each character in Shift_JIS, EUC-JP or UTF-8. Two-, three- and four-byte
 * groups can mix in one run. A character the target lacks keeps its escape text, while a few
 * characters without an entry are tried as their JIS twin. MeasureUtf8Run counts the input such a
 * run would cover, and ProbeUtf8Run looks only at its start.
 */
#include "decode/utf8_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/decode/decode_test_support.h"

namespace {

// Every test here looks characters up in the shipped code table, so it is loaded first.
class Utf8Reader : public testing::Test {
  protected:
    void SetUp() override { LoadShippedCodeTable(); }
};

// Hex digits may be in either case. Each three-byte group takes nine characters, and the run ends
// at plain text, '&', '+' or an escape that starts no group, such as %21.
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

// A group is read only when all its escapes are present and form a valid sequence. Its later bytes
// must be 80 to BF, and E0 needs A0 or more after it, so %E0%81 is overlong; ED A0 starts a
// surrogate. An incomplete group after good ones is left unread, as the 9 for %E3%81%82%E3%81
// shows.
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

// A character with no table entry is copied as its escape text and the run continues. Some are
// looked up through a twin: for example, U+FF5E is written as the wave dash, 81 60 in Shift_JIS
// and A1 C1 in EUC-JP.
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

// F0 needs a second byte of 90 or more and F4 one below 90, so F0 8F is overlong and F4 90 passes
// U+10FFFF; F5 and above lead no group. A cut-off four-byte group after a good one ends the run at
// 12.
TEST_F(Utf8Reader, ReadsFourByteGroupsAndRunsThatMixBothLengths) {
    ExpectReads(ReadUtf8Run,
                {
                    {"%F0%9F%98%80", 'w', 1, 12, "\xF0\x9F\x98\x80"},  // 😀
                    {"%F0%9F%98%80", 's', 1, 12, "%F0%9F%98%80"},      // no Shift_JIS form
                    {"%f0%9f%98%80", 'e', 1, 12, "%f0%9f%98%80"},
                    {"%E3%81%82%F0%A0%80%8B%E3%81%84", 's', 1, 30,  // あ𠀋い
                     "\x82\xA0%F0%A0%80%8B\x82\xA2"},
                    {"%E3%81%82%F0%A0%80%8B%E3%81%84", 'w', 1, 30,
                     "\xE3\x81\x82\xF0\xA0\x80\x8B\xE3\x81\x84"},
                    {"%F0%90%80%80", 'w', 1, 12, "\xF0\x90\x80\x80"},  // U+10000, the first
                    {"%F4%8F%BF%BD", 'w', 1, 12, "\xF4\x8F\xBF\xBD"},  // U+10FFFD, the last
                    {"%F3%A0%80%81", 'w', 1, 12, "\xF3\xA0\x80\x81"},
                    {"%F0%9F%98%80%F0%9F\n", 'w', 1, 12, "\xF0\x9F\x98\x80"},
                    {"%F0%8F%BF%BF", 'w', 0, 0, ""},  // overlong
                    {"%F4%90%80%80", 'w', 0, 0, ""},  // past U+10FFFF
                    {"%F5%80%80%80", 'w', 0, 0, ""},
                    {"%F8%88%80%80", 'w', 0, 0, ""},
                    {"%F0%9F%98", 'w', 0, 0, ""},  // cut off
                    {"%F0%9F%98%C0", 'w', 0, 0, ""},
                    {"%F0%9F%98%7F", 'w', 0, 0, ""},
                    {"%F0%9F%98%8", 'w', 0, 0, ""},
                });
}

// UTF-8 output copies each valid group's bytes without the table, but U+FFFF, a noncharacter,
// keeps its escape text. ED 9F BF, U+D7FF, is the last code point before the surrogates and is
// still read.
TEST_F(Utf8Reader, WritesEveryValidGroupAsItsOwnBytesForUtf8Output) {
    ExpectReads(ReadUtf8Run, {
                                 {"%E3%81%82", 'w', 1, 9, "\xE3\x81\x82"},
                                 {"%e3%81%82&x", 'w', 1, 9, "\xE3\x81\x82"},
                                 {"%E2%98%83", 'w', 1, 9, "\xE2\x98\x83"},  // not in the table
                                 {"%EF%BD%9E", 'w', 1, 9, "\xEF\xBD\x9E"},  // its JIS twin unused
                                 {"%EF%BF%BD", 'w', 1, 9, "\xEF\xBF\xBD"},
                                 {"%EF%BF%BF", 'w', 1, 9, "%EF%BF%BF"},  // a noncharacter
                                 {"%ED%9F%BF", 'w', 1, 9, "\xED\x9F\xBF"},
                                 {"%ED%A0%80", 'w', 0, 0, ""},
                             });
}

// C2 80 to C2 9F are C1 controls and read nothing, so C2 A0 is the first accepted two-byte group
// and DF BF the last; C0 and C1 leads are overlong. A lone %C3 after a full group is left unread,
// giving 9.
TEST_F(Utf8Reader, ReadsTwoByteGroupsAloneAndInRunsOfOtherLengths) {
    ExpectReads(
        ReadUtf8Run,
        {
            {"%C3%A9", 'w', 1, 6, "\xC3\xA9"},
            {"%C3%A9", 's', 1, 6, "%C3%A9"},                   // JIS X 0208 has no é
            {"%CE%B1%D0%96", 's', 1, 12, "\x83\xBF\x84\x47"},  // αЖ
            {"%CE%B1%D0%96", 'e', 1, 12, "\xA6\xC1\xA7\xA8"},
            {"%C2%A2", 's', 1, 6, "\x81\x91"},  // ¢
            {"%E6%97%A5%C3%A9%F0%9F%98%80", 'w', 1, 27, "\xE6\x97\xA5\xC3\xA9\xF0\x9F\x98\x80"},
            {"%C3%A9%E6%97%A5", 's', 1, 15, "%C3%A9\x93\xFA"},
            {"%C2%A0%DF%BF", 'w', 1, 12, "\xC2\xA0\xDF\xBF"},  // the first and last
            {"%C2%9B", 'w', 0, 0, ""},                         // a C1 control
            {"%C2%80", 'w', 0, 0, ""},
            {"%C1%BF", 'w', 0, 0, ""},  // overlong
            {"%C0%80", 'w', 0, 0, ""},
            {"%C3%C3", 'w', 0, 0, ""},
            {"%C3%7F", 'w', 0, 0, ""},
            {"%C3", 'w', 0, 0, ""},  // cut off
            {"%C3%A", 'w', 0, 0, ""},
            {"%E6%97%A5%C3", 'w', 1, 9, "\xE6\x97\xA5"},
        });
}

// A \x run ends at the first %HH escape, and a % inside a group spoils the whole group. Only a
// lowercase x starts an escape, while its digits may be in either case.
TEST_F(Utf8Reader, ReadsHexEscapesAsARunOfTheirOwn) {
    ExpectReads(ReadUtf8Run, {
                                 {R"(\xe3\x81\x82\xE3\x81\x84)", 's', 1, 24, "\x82\xA0\x82\xA2"},
                                 {R"(\xd0\xba\xc3\xa9)", 'w', 1, 16, "\xD0\xBA\xC3\xA9"},
                                 {R"(\xf0\x9f\x98\x80)", 'w', 1, 16, "\xF0\x9F\x98\x80"},
                                 {R"(\xf0\x9f\x98\x80)", 'e', 1, 16, R"(\xf0\x9f\x98\x80)"},
                                 {R"(\xe3\x81\x82%E3%81%84)", 's', 1, 12, "\x82\xA0"},
                                 {R"(\xe3\x81%82)", 's', 0, 0, ""},
                                 {R"(\xe3\x81\x8)", 's', 0, 0, ""},
                                 {R"(\Xe3\x81\x82)", 's', 0, 0, ""},
                             });
}

int Measure(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    return MeasureUtf8Run(p, p + text.size());
}

// Every valid group counts whether or not the table holds it: three two-byte groups take 18, and
// one group of each length takes 6 + 9 + 12 = 27. A \x run stops at the %D0, giving 8, and %C6%FC
// counts 0 because FC is no continuation byte.
TEST(MeasureUtf8Run, CountsWhatTheReaderWouldTake) {
    EXPECT_EQ(Measure("%D0%BA%D0%B2%D1%80x"), 18);
    EXPECT_EQ(Measure("%C3%A9%E6%97%A5%F0%9F%98%80"), 27);
    EXPECT_EQ(Measure("%E2%98%83"), 9);  // whether or not the table holds it
    EXPECT_EQ(Measure(R"(\xd0\xba%D0%B2)"), 8);
    EXPECT_EQ(Measure("%C6%FC"), 0);
    EXPECT_EQ(Measure("%C3"), 0);
    EXPECT_EQ(Measure(""), 0);
}

// strlen bounds the text, so the terminating NUL is never passed to the probe.
bool Probe(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    return ProbeUtf8Run(p, p + std::strlen(text));
}

// Only the first hex digit after % or \x is looked at: E or F in either case is accepted whatever
// follows it, while C, A or no digit at all is refused.
TEST(ProbeUtf8Run, LooksAtTheFirstDigitOnly) {
    EXPECT_TRUE(Probe("%E3"));
    EXPECT_TRUE(Probe("%eZ"));
    EXPECT_TRUE(Probe("%F0"));
    EXPECT_TRUE(Probe("%f9"));
    EXPECT_FALSE(Probe("%G0"));
    EXPECT_FALSE(Probe("%A4"));
    EXPECT_FALSE(Probe("%"));
    EXPECT_TRUE(Probe("\\xe3"));
    EXPECT_TRUE(Probe("\\xF0"));
    EXPECT_FALSE(Probe("\\xc3"));
    EXPECT_FALSE(Probe("\\x"));
}

}  // namespace
