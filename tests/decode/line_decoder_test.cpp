#include "decode/line_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode/code_table.h"
#include "decode/output_encoding.h"
#include "tests/decode/decode_test_support.h"

namespace {

// Every byte written as an upper-case escape.
std::string Escaped(const std::string& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        escaped += {'%', kDigits[b >> 4], kDigits[b & 0x0F]};
    }
    return escaped;
}

struct LineCase {
    std::string input;
    std::string output;
    char outCode = 's';
};

class LineDecoder : public testing::Test {
  protected:
    void SetUp() override { LoadShippedCodeTable(); }
    static void ExpectAll(const std::initializer_list<LineCase>& cases, bool eucKana = false) {
        for (const LineCase& c : cases)
            EXPECT_EQ(Decode(c.input, c.outCode, eucKana), c.output) << c.input;
    }
};

TEST_F(LineDecoder, TurnsPlusIntoSpaceInsideFormValuesOnly) {
    ExpectAll({
        {"", ""},
        {"a=b+c&d=e+f g+h", "a=b c&d=e f g+h"},
        {"a+b=c+d", "a+b=c d"},
        {"x=a+b c+d", "x=a b c+d"},
        {"x=a+b\"c+d", "x=a b\"c+d"},
        {"x=a+b\rc+d", "x=a b\rc+d"},
        {"x=a+b\nc+d", "x=a b\nc+d"},
        {"x=a=b+c", "x=a=b c"},
        {"%3Da+b", "=a+b"},      // an escaped "=" opens no value
        {"x=%26a+b", "x=&a b"},  // and an escaped "&" closes none
    });
}

TEST_F(LineDecoder, DecodesReservedEscapesOnly) {
    ExpectAll({
        {"%21%3a%3A%7e%7E%25%2b%2B%3d", "!::~~%++="},
        {"%22%23%24%26%27%28%29%2C%2F%3B%3C%3E%3F%5B%5C%5D%5E%60%7B%7C%7D%7F",
         "\"#$&'(),/;<>?[\\]^`{|}\x7F"},
        {"%41", "%41"},
        {"%20x", "%20x"},
        {"%0D%0A%2D%2E%40%5F", "%0D%0A%2D%2E%40%5F"},
        {"%2d%60%6%", "%2d`%6%"},
        {"a%21+b", "a! b"},  // a "+" after an escape is a space even outside a value
        {"%", "%"},
        {"%4", "%4"},
        {"%zz", "%zz"},
        {"%%21", "%!"},
        {"a=%&b=1", "a=%&b=1"},
    });
}

TEST_F(LineDecoder, ConvertsEachInputEncoding) {
    ExpectAll({
        {"GET /s?q=%E3%81%82+%E4%BA%9C HTTP/1.1\n", "GET /s?q=\x82\xA0 \x88\x9F HTTP/1.1\n"},
        {"GET /s?q=%E3%81%82+%E4%BA%9C HTTP/1.1\n", "GET /s?q=\xA4\xA2 \xB0\xA1 HTTP/1.1\n", 'e'},
        {"q=%A4%A2%B0%A1&r=1", "q=\x82\xA0\x88\x9F&r=1"},
        {"q=%A4%A2%B0%A1&r=1", "q=\xA4\xA2\xB0\xA1&r=1", 'e'},
        {"q=%82%A0%83A+x",
         "q=\x82\xA0\x83"
         "A x"},
        {"q=%82%A0%83A+x", "q=\xA4\xA2\xA5\xA2 x", 'e'},
        {"/%E3%81%82/%A4%A2/%82%A0", "/\x82\xA0/\x82\xA0/\x82\xA0"},
        {"/%E3%81%82/%A4%A2/%82%A0?q=%83A+x\n",
         "/\xE3\x81\x82/\xE3\x81\x82/\xE3\x81\x82?q=\xE3\x82\xA2 x\n", 'w'},
        {"q=%E2%98%83&r=%A9%A1&s=%87%40", "q=\xE2\x98\x83&r=%A9%A1&s=%87%40", 'w'},
    });
}

// A four-byte character was once read as two Shift_JIS pairs: two unrelated characters, and
// Shift_JIS output that was no longer valid.
TEST_F(LineDecoder, KeepsFourByteUtf8CharactersWhole) {
    ExpectAll({
        {"q=%F0%9F%98%80", "q=%F0%9F%98%80"},
        {"q=%F0%9F%98%80", "q=%F0%9F%98%80", 'e'},
        {"q=%F0%9F%98%80", "q=\xF0\x9F\x98\x80", 'w'},
        {"q=%F0%9F%98%80+x\n", "q=\xF0\x9F\x98\x80 x\n", 'w'},
        {"q=%23%E6%9D%B1%E4%BA%AC%F0%9F%97%BC&r=1",  // #東京🗼
         "q=#\x93\x8C\x8B\x9E%F0%9F%97%BC&r=1"},
        {"q=%23%E6%9D%B1%E4%BA%AC%F0%9F%97%BC&r=1",
         "q=#\xE6\x9D\xB1\xE4\xBA\xAC\xF0\x9F\x97\xBC&r=1", 'w'},
        {"q=%F0%9F%98\n", "q=%F0%9F%98\n"},  // cut off: no UTF-8, and no Shift_JIS character
    });
}

// Every character of the table, escaped in each input encoding, comes out the same. Forms that
// another reader takes first are left out: two-byte UTF-8 (Greek and Cyrillic letters) and
// Shift_JIS pairs with both bytes in A1-FE read as EUC-JP.
TEST_F(LineDecoder, ReadsEveryJisX0208CharacterAlikeInEachInputEncoding) {
    const OutputEncoding* const outputs[] = {&kShiftJisOutput, &kEucJpOutput, &kUtf8Output};
    int checked = 0;
    for (int row = 0x21; row <= 0x7E; ++row) {
        for (int cell = 0x21; cell <= 0x7E; ++cell) {
            const auto jisRow = static_cast<unsigned char>(row);
            const auto jisCell = static_cast<unsigned char>(cell);
            unsigned char sjis[2];
            int produced = 0;
            if (!JisToSjis(TestCodeTable(), jisRow, jisCell, sjis, &produced)) continue;
            unsigned char utf8[4];
            int length = 0;
            ASSERT_TRUE(kUtf8Output.writeJis(TestCodeTable(), jisRow, jisCell, utf8, &length));
            std::vector<std::string> escaped = {
                Escaped({static_cast<char>(row | 0x80), static_cast<char>(cell | 0x80)})};
            if (sjis[0] < 0xA1 || sjis[1] < 0xA1)
                escaped.push_back(
                    Escaped({static_cast<char>(sjis[0]), static_cast<char>(sjis[1])}));
            if (length == 3) escaped.push_back(Escaped(std::string(utf8, utf8 + length)));
            for (const OutputEncoding* output : outputs) {
                const std::string first = Decode(escaped[0], output->code);
                ASSERT_NE(first, escaped[0]);
                for (const std::string& other : escaped)
                    ASSERT_EQ(Decode(other, output->code), first) << other << " " << output->code;
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 6879);
}

// Literal Shift_JIS pairs are the one input that UTF-8 output makes longer.
TEST_F(LineDecoder, WritesLongerUtf8OutputWithinItsBound) {
    std::string record = "q=%82%A0";
    std::string expected = "q=\xE3\x81\x82";
    for (int k = 0; k < 100; ++k) {
        record += "\x82\xA2";
        expected += "\xE3\x81\x84";
    }
    EXPECT_EQ(Decode(record, 'w'), expected);  // in a buffer of MaxDecodedLength bytes
    EXPECT_GT(expected.size(), record.size());
    EXPECT_LE(expected.size(), MaxDecodedLength(record.size()));
}

TEST_F(LineDecoder, NeverAbandonsARecord) {
    ExpectAll({
        {"q=%E2%98%83 HTTP/1.0\n", "q=%E2%98%83 HTTP/1.0\n"},
        {"%E3%81%82%20x\n", "\x82\xA0%20x\n"},
        {"%E3%81%82%20x", "\x82\xA0%20x"},
        {"%E3%81\n", "\xE3\x81\n"},                    // not UTF-8; Shift_JIS takes the pair
        {"q=%EZ%81%82\n", "q=%EZ\x81\x82\n"},          // Shift_JIS after a malformed escape
        {"q=%E0%A1%C0%A1\n", "q=\xE0\x9F\x90\x9F\n"},  // EUC-JP with an E-lead, not UTF-8
        {"q=%82%A0%F0%9Fx", "q=\xA4\xA2%F0%9Fx", 'e'},
        {"q=%A9%A1&x", "q=%A9%A1&x"},
    });
}

TEST_F(LineDecoder, AppliesTheKatakanaRuleWithinOneRecord) {
    ExpectAll({{"x=%B0%A1&y=%8E%B1", "x=\x88\x9F&y=\xB1"},
               {"x=%B0%A1&y=%8E%B1", "x=\xB0\xA1&y=\x8E\xB1", 'e'},
               {"y=%8E%B1", "y=\x8E\xB1"}},  // no kanji first: Shift_JIS 8E B1
              true);
    ExpectAll({{"x=%B0%A1&y=%8E%B1", "x=\x88\x9F&y=\x8E\xB1"}}, false);
}

TEST_F(LineDecoder, ReadsNothingPastTheRecordsEnd) {
    // Each record is cut out of a longer line whose rest would change its reading; the helper
    // holds it in a buffer of its own size, so a read past the end is caught too.
    ExpectAll({
        {"", ""},
        {"q=%E3%81", "q=\xE3\x81"},  // a Shift_JIS pair, not a cut UTF-8 group
        {"q=%E3%8", "q=%E3%8"},
        {"q=%A4", "q=%A4"},
        {"q=%82", "q=%82"},
        {"q=%2", "q=%2"},
        {"q=%", "q=%"},
        {"a=b+", "a=b "},
        {"a%21", "a!"},
    });
}

}  // namespace
