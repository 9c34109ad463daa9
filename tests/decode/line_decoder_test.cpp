#include "decode/line_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "decode/decode_flags.h"
#include "tests/decode/decode_test_support.h"

namespace {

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
    });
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

TEST_F(LineDecoder, SetsTheLineDoneFlag) {
    unsigned char empty[1] = {0};
    unsigned char out[1] = {0};
    g_bLineDone = 0;
    DecodeLine(empty, out, 's');
    EXPECT_EQ(g_bLineDone, 1);
    EXPECT_EQ(out[0], 0);
}

}  // namespace
