#include "decode/line_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "decode/code_table.h"
#include "decode/output_encoding.h"
#include "decode/utf8_encoding.h"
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
    static void ExpectAll(const std::initializer_list<LineCase>& cases, bool eucKana = false,
                          ExtraEscapes escapes = {}) {
        for (const LineCase& c : cases)
            EXPECT_EQ(Decode(c.input, c.outCode, eucKana, escapes), c.output)
                << c.input << " " << c.outCode;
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
        {"x=a+b+c d+e+f=g+h+i", "x=a b c d+e+f=g h i"},
        {"+=+&+=++ +", "+= &+=   +"},
        {"x=%21a+b y%21a+b", "x=!a b y!a+b"},
    });
}

// Outside a form value a "+" is a space only after an escape that was decoded, whichever way it
// was: each reader, a reserved escape, "%u"; after one kept as written it stays.
TEST_F(LineDecoder, TurnsPlusIntoSpaceAfterEachDecodedEscapeOnly) {
    const std::string a = "\x82\xA0";  // あ in Shift_JIS
    ExpectAll({
        {"/%82%A0+a", "/" + a + " a"},     // Shift_JIS
        {"/%A4%A2+a", "/" + a + " a"},     // EUC-JP
        {"/%E3%81%82+a", "/" + a + " a"},  // UTF-8
        {"/%D0%BA+a", "/\x98\xB8 a"},      // a two-byte UTF-8 lead, read as EUC-JP
        {"/%21+a", "/! a"},                // reserved
        {"/x%E3%81%82+%A4%A2+%82%A0+b+c", "/x" + a + " " + a + " " + a + " b+c"},
        {"/%FF+a", "/%FF+a"},
        {"/%41+a", "/%41+a"},
        {"/%+a", "/%+a"},
        {"/%E3%81%82+", "/" + a + " "},  // at the record's end
        {"/%u3042+a", "/%u3042+a"},
    });
    ExpectAll({{"/%u3042+a", "/" + a + " a"}}, false, kUEscapes);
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
// another reader takes first are left out: two-byte UTF-8 (a Greek or Cyrillic letter alone
// ties with its EUC-JP reading, which stands) and Shift_JIS pairs with both bytes in A1-FE read
// as EUC-JP.
TEST_F(LineDecoder, ReadsEveryJisX0208CharacterAlikeInEachInputEncoding) {
    const char outputs[] = {'s', 'e', 'w'};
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
            for (const char output : outputs) {
                const std::string first = Decode(escaped[0], output);
                ASSERT_NE(first, escaped[0]);
                for (const std::string& other : escaped)
                    ASSERT_EQ(Decode(other, output), first) << other << " " << output;
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 6879);
}

// Two-byte UTF-8 reached the EUC-JP reader first, which read what it could and stopped inside
// the run: квартира came out as 从于舒%D1%80%D1ひ狐%80舒.
TEST_F(LineDecoder, ReadsTwoByteUtf8WhereItTakesMoreOfTheRunThanEucJp) {
    const std::string kvartira = "q=%D0%BA%D0%B2%D0%B0%D1%80%D1%82%D0%B8%D1%80%D0%B0";
    ExpectAll({
        {kvartira, "q=\xD0\xBA\xD0\xB2\xD0\xB0\xD1\x80\xD1\x82\xD0\xB8\xD1\x80\xD0\xB0", 'w'},
        {kvartira, "q=\x84\x7B\x84\x72\x84\x70\x84\x82\x84\x84\x84\x79\x84\x82\x84\x70"},
        {kvartira, "q=\xA7\xDC\xA7\xD3\xA7\xD1\xA7\xE2\xA7\xE4\xA7\xDA\xA7\xE2\xA7\xD1", 'e'},
        {"%C3%A0", "\xC3\xA0", 'w'},  // à: A0 is no EUC-JP byte
        {"%C3%A0", "%C3%A0"},         // and JIS X 0208 has no à
        {"%C3%A0", "%C3%A0", 'e'},
        {"%C3%9F+x", "\xC3\x9F x", 'w'},  // ß
        {"%CF%80", "\x83\xCE"},           // π
        {"%CF%80", "\xA6\xD0", 'e'},
        {"%C2%A0%C2%9B", "\xC2\xA0%C2%9B", 'w'},  // a C1 control (CSI) is no character to write
        // Two bytes alone read as a character either way: EUC-JP, the older reading, stands.
        {"%C3%A9", "\x92\x48"},  // 辿, not é
        {"%C3%A9", "\xE8\xBE\xBF", 'w'},
        {"T%C3%A9l%C3%A9phone", "T\x92\x48l\x92\x48phone"},
        {"%D0%B4%D0%B0", "\x98\xB2\x98\xAE"},  // да reads as 亟舒: a tie as well
        {"%C6%FC%CB%DC", "\x93\xFA\x96\x7B"},  // 日本 in EUC-JP: FC is no continuation
        {"%C6%FC%CB%DC", "\xE6\x97\xA5\xE6\x9C\xAC", 'w'},
        // A UTF-8 run goes on through two-byte groups, whichever length comes first.
        {"%E6%97%A5%C3%A9", "\xE6\x97\xA5\xC3\xA9", 'w'},  // 日é
        {"%E6%97%A5%C3%A9", "\x93\xFA%C3%A9"},
        {"%C3%A9%E6%97%A5", "\xC3\xA9\xE6\x97\xA5", 'w'},  // é日: 15 bytes of UTF-8, 6 of EUC-JP
        {"%CE%A9%E2%98%83%CE%B1", "\x83\xB6%E2%98%83\x83\xBF"},  // Ω☃α
        // A cut group stays as written.
        {"q=%E6%97%A5%C3\n", "q=\x93\xFA%C3\n"},
        {"q=%D1%80%D1\n", "q=\xD1\x80%D1\n", 'w'},
        {"q=%C3", "q=%C3", 'w'},
    });
}

TEST_F(LineDecoder, DropsTheKanjiThatALosingEucJpReadingSaw) {
    // EUC-JP reads кв as two kanji and stops at %D1%80; UTF-8 reads all three letters. The
    // katakana rule then finds no kanji in the record, and %8E%B1 is Shift_JIS.
    ExpectAll({{"x=%D0%BA%D0%B2%D1%80&y=%8E%B1", "x=\x84\x7B\x84\x72\x84\x82&y=\x8E\xB1"}}, true);
    // A winning EUC-JP reading keeps what it saw; р is a run of its own.
    ExpectAll({{"x=%C6%FC%D1%80&y=%8E%B1", "x=\x93\xFA\x84\x82&y=\xB1"}}, true);
}

// Pairs in the encodings' byte ranges that are no character were copied as raw bytes with
// Shift_JIS or EUC-JP output, and iconv refused the output.
TEST_F(LineDecoder, KeepsPairsTheTableLacksAsWrittenInEveryOutput) {
    ExpectAll({
        {"q=%84%D8", "q=%84%D8"},
        {"q=%84%D8", "q=%84%D8", 'e'},
        {"q=%84%D8", "q=%84%D8", 'w'},
        {"q=%A8%DA", "q=%A8%DA", 'e'},
        {"q=%A8%DA", "q=%A8%DA"},
        {"q=%A8%DA%A4%A2", "q=%A8%DA\xA4\xA2", 'e'},
        {"q=%87%40%82%A0", "q=%87%40\xA4\xA2", 'e'},
        {"q=%F0%40", "q=%F0%40"},  // user-defined
    });
}

// Web servers log raw bytes of the request line and headers as \xHH.
TEST_F(LineDecoder, ReadsHexEscapesAsPercentEscapesWhenAsked) {
    const std::string kensaku = R"(GET /\xe6\xa4\x9c\xe7\xb4\xa2 HTTP/1.1)";  // 検索 in UTF-8
    ExpectAll(
        {
            {kensaku, "GET /\xE6\xA4\x9C\xE7\xB4\xA2 HTTP/1.1", 'w'},
            {kensaku, "GET /\x8C\x9F\x8D\xF5 HTTP/1.1"},
            {kensaku, "GET /\xB8\xA1\xBA\xF7 HTTP/1.1", 'e'},
            {R"(GET /\xB8\xA1\xBA\xF7 )", "GET /\x8C\x9F\x8D\xF5 "},       // EUC-JP
            {R"(GET /\x8c\x9f\x8d\xf5 )", "GET /\xB8\xA1\xBA\xF7 ", 'e'},  // Shift_JIS
            {R"(GET /\x83e\x83X\x83g )", "GET /\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88 ", 'w'},
            {R"("Mozilla/5.0 \xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88")",
             "\"Mozilla/5.0 \x83\x65\x83\x58\x83\x67\""},
            {R"(q=\xd0\xba\xd1\x80+x)", "q=\x84\x7B\x84\x82 x"},
            {R"(q=\xc3\xa9)", "q=\x92\x48"},
            {R"(q=\xe3\x81\x82%E3%81%84)", "q=\x82\xA0\x82\xA2"},  // two runs
            // A run is all "%" or all "\x": E3 81 alone is no UTF-8, and Shift_JIS takes it.
            {R"(q=\xe3\x81%82)", "q=\xE3\x81%82"},
            {R"(q=%E3%81\x82)", "q=\xE3\x81\\x82"},
            {R"(q=\x84\xd8)", R"(q=\x84\xd8)"},  // no character
            {R"(q=\xa8\xda)", R"(q=\xa8\xda)", 'e'},
        },
        false, kHexEscapes);
}

TEST_F(LineDecoder, KeepsHexEscapesOfAsciiAndTheServersOwnEscapes) {
    ExpectAll(
        {
            {R"(GET /a\x22b\x0a\x1b[31m HTTP/1.1)", R"(GET /a\x22b\x0a\x1b[31m HTTP/1.1)"},
            {R"("Mozilla \"x\" \\xe3\\x81\\x82")", R"("Mozilla \"x\" \\xe3\\x81\\x82")"},
            {R"(a\\\xe3\x81\x82)", "a\\\\\x82\xA0"},  // an escaped backslash, then あ
            {R"(\x7f\x80\xZZ\x\)", R"(\x7f\x80\xZZ\x\)"},
            {R"(q=a+b\"c+d)", R"(q=a b\"c+d)"},
            // A backslash is never a Shift_JIS byte of its own: the server wrote one as "\\".
            {R"(q=%83\"x)", R"(q=%83\"x)"},
            {R"(q=%83\\)", R"(q=%83\\)"},
            {R"(q=\x83\\)", R"(q=\x83\\)"},
        },
        false, kHexEscapes);
    // Unasked, a backslash is an ordinary byte, as the window reads it.
    ExpectAll({
        {R"(GET /\xe6\xa4\x9c)", R"(GET /\xe6\xa4\x9c)"}, {R"(q=%83\"x)", "q=\x83\\\"x"},  // ソ
    });
}

// JavaScript's escape() wrote characters beyond Latin-1 as %uXXXX, UTF-16 units.
TEST_F(LineDecoder, ReadsUEscapesAsUtf16WhenAsked) {
    const std::string test = "q=%u30C6%u30B9%u30C8&r=1";  // テスト
    ExpectAll(
        {
            {test, "q=\x83\x65\x83\x58\x83\x67&r=1"},
            {test, "q=\xA5\xC6\xA5\xB9\xA5\xC8&r=1", 'e'},
            {test, "q=\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88&r=1", 'w'},
            {"q=%u30c6+%U30B9", "q=\x83\x65 \x83\x58"},
            {"q=%uD83D%uDE00", "q=\xF0\x9F\x98\x80", 'w'},  // a surrogate pair: 😀
            {"q=%uD83D%uDE00", "q=%uD83D%uDE00"},           // no Shift_JIS form
            {"q=%u03A9%u2603", "q=\x83\xB6%u2603"},         // Ω, and ☃ that JIS X 0208 lacks
            {"q=%uFF5E", "q=\x81\x60"},                     // the wave dash, by its twin
            {"q=%u00E9", "q=\xC3\xA9", 'w'},
            {"q=%u00E9", "q=%u00E9"},
            // Lone surrogates, ASCII and C1 controls stay as written.
            {"q=%uD83D", "q=%uD83D", 'w'},
            {"q=%uDE00%u30C6", "q=%uDE00\xE3\x83\x86", 'w'},
            {"q=%uD83D%u30C6", "q=%uD83D\xE3\x83\x86", 'w'},
            {"q=%uD83D%uD83D%uDE00", "q=%uD83D\xF0\x9F\x98\x80", 'w'},
            {"q=%u0022%u0041%u009B", "q=%u0022%u0041%u009B", 'w'},
            {"q=%u30C%u30", "q=%u30C%u30", 'w'},
            {"q=%E3%81%82%u30C6", "q=\x82\xA0\x83\x65"},
        },
        false, kUEscapes);
    ExpectAll({{test, test, 'w'}});  // unasked
}

// The characters that change how a line is shown: "Trojan Source" reordering, line breaks,
// hidden text. Each range's ends and a few code points inside.
const unsigned kShowChangers[] = {
    0x0080, 0x009F,                  // C1 controls
    0x061C, 0x200E, 0x200F,          // bidirectional marks
    0x202A, 0x202C, 0x202E,          // embeddings and overrides
    0x2066, 0x2068, 0x2069,          // isolates
    0x00AD, 0x115F, 0x1160, 0x200B,  // invisible
    0x2060, 0x2064, 0x206A, 0x206F, 0x3164,  0xFFF9,
    0xFFFB, 0x2028, 0x2029, 0xFEFF,                     // separators, byte order mark
    0xFDD0, 0xFDEF, 0xFFFE, 0xFFFF, 0x1FFFE, 0x10FFFF,  // noncharacters
};

// Characters next to them, and those that scripts and emoji need: written.
const unsigned kOrdinaryNeighbours[] = {0x00A0, 0x00AE, 0x200C, 0x200D, 0x2027,  0x202F,
                                        0x2065, 0x2070, 0x3163, 0x3165, 0xFDCF,  0xFDF0,
                                        0xFE0F, 0xFFF8, 0xFFFC, 0xFFFD, 0x1F600, 0xE0100};

std::string Utf8Of(unsigned codePoint) {
    unsigned char bytes[4];
    const int length = EncodeUtf8(codePoint, bytes);
    return std::string(bytes, bytes + length);
}

// "%uXXXX", or a surrogate pair of them.
std::string UEscaped(unsigned codePoint, const char* introducer = "%u") {
    char unit[8];
    if (codePoint < 0x10000) {
        std::snprintf(unit, sizeof unit, "%04X", codePoint);
        return introducer + std::string(unit);
    }
    const unsigned v = codePoint - 0x10000;
    std::snprintf(unit, sizeof unit, "%04X", 0xD800 + (v >> 10));
    std::string pair = introducer + std::string(unit);
    std::snprintf(unit, sizeof unit, "%04X", 0xDC00 + (v & 0x3FF));
    return pair + introducer + unit;
}

TEST_F(LineDecoder, KeepsTheEscapesOfCharactersThatChangeHowTheLineIsShown) {
    for (const unsigned c : kShowChangers) {
        for (const char out : {'s', 'e', 'w'}) {
            // After a kanji, so that a two-byte form is read as UTF-8, not as EUC-JP.
            const std::string escaped = "q=%E4%BA%9C" + Escaped(Utf8Of(c)) + "+x";
            EXPECT_EQ(Decode(escaped, out), Decode("q=%E4%BA%9C", out) + Escaped(Utf8Of(c)) + " x")
                << std::hex << c;
            const std::string u = "q=" + UEscaped(c) + "&r";
            EXPECT_EQ(Decode(u, out, false, kUEscapes), u) << std::hex << c;
            const std::string json = "q=" + UEscaped(c, "\\u") + "&r";
            EXPECT_EQ(Decode(json, out, false, kJsonEscapes), json) << std::hex << c;
            EXPECT_EQ(Decode("q=" + Utf8Of(c) + "&r", out, false, kRawBytes),
                      "q=" + Escaped(Utf8Of(c)) + "&r")
                << std::hex << c;
        }
    }
    for (const unsigned c : kOrdinaryNeighbours) {
        const std::string utf8 = Utf8Of(c);
        // Two escapes alone read as EUC-JP where they can; a kanji before them makes a run.
        EXPECT_EQ(Decode("%E4%BA%9C" + Escaped(utf8), 'w'), "\xE4\xBA\x9C" + utf8) << std::hex << c;
        EXPECT_EQ(Decode(UEscaped(c), 'w', false, kUEscapes), utf8) << std::hex << c;
        EXPECT_EQ(Decode(UEscaped(c, "\\u"), 'w', false, kJsonEscapes), utf8) << std::hex << c;
        EXPECT_EQ(Decode(utf8, 'w', false, kRawBytes), utf8) << std::hex << c;
    }
    // A run goes on after a kept character, and "+" after it is a space.
    ExpectAll({{"%E6%97%A5%E2%80%AE%E6%9C%AC+x", "\xE6\x97\xA5%E2%80%AE\xE6\x9C\xAC x", 'w'}});
}

// Every "%" written once more as "%25", as CloudFront and other proxies log a request.
std::string Doubled(const std::string& record) {
    std::string doubled;
    for (const char c : record) doubled += c == '%' ? std::string("%25") : std::string(1, c);
    return doubled;
}

TEST_F(LineDecoder, ReadsDoubledEscapesAsTheEscapesTheyStandFor) {
    const std::string records[] = {
        "GET /%E6%97%A5%E6%9C%AC?q=%E3%81%82+%E4%BA%9C&r=a+b HTTP/1.1\n",  // UTF-8
        "q=%82%A0%83A+x&r=%A4%A2%B0%A1",                                   // Shift_JIS, EUC-JP
        "q=%D0%BA%D0%B2%D1%80%C3%A9&r=%21%3a%7E%2B%3D+x%20y",              // two-byte; reserved
        "q=%87%40%E2%80%AE%F0%9F%98%80%u30C6%25",  // kept: no character, shown differently
    };
    for (const std::string& record : records) {
        for (const char out : {'s', 'e', 'w'}) {
            EXPECT_EQ(Decode(Doubled(record), out, false, kDoubled), Decode(record, out))
                << record << " " << out;
            EXPECT_EQ(Decode(record, out, false, kDoubled), Decode(record, out)) << record;
        }
    }
    ExpectAll(
        {
            {"/%E6%2597%A5%25E6%9C%25AC", "/\xE6\x97\xA5\xE6\x9C\xAC", 'w'},  // mixed
            {"/%2520%2587%2540", "/%20%87%40", 'w'},                          // written undone
            {"/100%25+%25zz%25%25%2541%252", "/100% %zz%%%41%2", 'w'},        // "%25" alone is "%"
            {"q=%25u30C6", "q=%u30C6", 'w'},
        },
        false, kDoubled);
    ExpectAll({{"q=%25u30C6%25U30B9", "q=\xE3\x83\x86\xE3\x82\xB9", 'w'}}, false,
              ExtraEscapes{false, true, true});
}

// JSON encoders (Python's and Java's by default, Docker's json-file) write text beyond ASCII as
// "\uXXXX" UTF-16 units.
TEST_F(LineDecoder, ReadsJsonEscapesAsUtf16WhenAsked) {
    const std::string path = R"({"path":"/\u691c\u7d22","q":"a+b"})";
    ExpectAll(
        {
            {path, "{\"path\":\"/\xE6\xA4\x9C\xE7\xB4\xA2\",\"q\":\"a+b\"}", 'w'},
            {path, "{\"path\":\"/\x8C\x9F\x8D\xF5\",\"q\":\"a+b\"}"},
            {path, "{\"path\":\"/\xB8\xA1\xBA\xF7\",\"q\":\"a+b\"}", 'e'},
            {R"(/\u691C\u7D22+x q=\u30c6+x)", "/\xE6\xA4\x9C\xE7\xB4\xA2 x q=\xE3\x83\x86 x", 'w'},
            {R"(\ud83d\ude00)", "\xF0\x9F\x98\x80", 'w'},  // a surrogate pair
            {R"(\ud83d\ude00)", R"(\ud83d\ude00)"},        // no Shift_JIS form
            {R"(\u2603\u00e9)", R"(\u2603\u00e9)", 'e'},   // none in JIS X 0208
            {R"(\u00e9)", "\xC3\xA9", 'w'},
            // Kept as written: lone surrogates, ASCII and C1 controls, an upper-case "U", a
            // cut unit, and what follows an escaped backslash.
            {R"(\ud83d%uDE00 \ude00 \u0022\u000a\u009b)",
             R"(\ud83d%uDE00 \ude00 \u0022\u000a\u009b)", 'w'},
            {R"(\U691c \u691 \u69zz)", R"(\U691c \u691 \u69zz)", 'w'},
            {R"(\\u691c \\\u691c)", "\\\\u691c \\\\\xE6\xA4\x9C", 'w'},
            {R"(\" \/ \n \t)", R"(\" \/ \n \t)", 'w'},
            // A backslash ends a Shift_JIS run: the writer wrote a real one as "\\".
            {R"(%83\u30c6)", "%83\xE3\x83\x86", 'w'},
            {R"(%E6%97%A5\u672c)", "\xE6\x97\xA5\xE6\x9C\xAC", 'w'},
        },
        false, kJsonEscapes);
    ExpectAll({{R"(\xe6\xa4\x9c\u7d22)", "\xE6\xA4\x9C\xE7\xB4\xA2", 'w'}}, false,
              ExtraEscapes{true, false, false, true});
    ExpectAll({{path, path, 'w'}, {R"(\u691c\xe6\xa4\x9c)", R"(\u691c\xe6\xa4\x9c)", 'w'}});
    ExpectAll({{R"(\u691c\xe6\xa4\x9c)", "\\u691c\xE6\xA4\x9C", 'w'}}, false, kHexEscapes);
}

// IIS logs the decoded path raw, in UTF-8 or in the server's code page; nginx's escape=json
// writes bytes 80-FF raw.
TEST_F(LineDecoder, ReadsRawBytesInTheOutputEncodingWhenAsked) {
    const std::string nihon = "GET /\xE6\x97\xA5\xE6\x9C\xAC HTTP/1.1\n";  // UTF-8
    ExpectAll(
        {
            {nihon, nihon, 'w'},
            {nihon, "GET /\x93\xFA\x96\x7B HTTP/1.1\n"},
            {nihon, "GET /\xC6\xFC\xCB\xDC HTTP/1.1\n", 'e'},
            {"GET /\x93\xFA\x96\x7B", "GET /\xE6\x97\xA5\xE6\x9C\xAC", 'w'},  // Shift_JIS
            {"GET /\x93\xFA\x96\x7B", "GET /\xC6\xFC\xCB\xDC", 'e'},
            {"/\x95\x5C\x8E\xA6.aspx", "/\xE8\xA1\xA8\xE7\xA4\xBA.aspx", 'w'},  // 表示
            {"/\xC6\xFC\xCB\xDC", "/\xE6\x97\xA5\xE6\x9C\xAC", 'w'},            // EUC-JP
            {"/\xC6\xFC\xCB\xDC", "/\x93\xFA\x96\x7B"},
            // UTF-8 to the run's end is UTF-8: café, not the EUC-JP reading of C3 A9.
            {"caf\xC3\xA9", "caf\xC3\xA9", 'w'},
            {"caf\xC3\xA9", "caf%C3%A9"},  // JIS X 0208 has no é
            {"caf\xC3\xA9", "caf%C3%A9", 'e'},
            // Bytes no reader takes, pairs the table lacks, and characters that change how
            // the line is shown are written as escapes.
            {"\x80\xFF/\xFE", "%80%FF/%FE", 'w'},
            {"\x80\xFF/\xFE", "%80%FF/%FE"},
            {"/\x87\x40/\xA9\xA1", "/%87%40/%A9%A1", 'w'},
            {"/\x87\x40/\xA9\xA1", "/%87%40/%A9%A1", 'e'},
            {"/a\xE2\x80\xAE"
             "b\xEF\xBB\xBF",
             "/a%E2%80%AEb%EF%BB%BF", 'w'},
            {"/\xE6\x97\xA5\xC2\x85\xE6\x9C\xAC", "/\xE6\x97\xA5%C2%85\xE6\x9C\xAC", 'w'},
            {"/\xE6\x97\xA5/\xFF/\xE6\x9C\xAC", "/\x93\xFA/%FF/\x96\x7B"},
            // "+" after raw bytes is a space only inside a form value.
            {"/\xE6\x97\xA5+x?q=\xE6\x97\xA5+x", "/\xE6\x97\xA5+x?q=\xE6\x97\xA5 x", 'w'},
            // A run is all "%" or all raw: %82 and a raw A0 are no pair.
            {"q=%82\xA0", "q=%82%A0"},
            {"q=%82%A0\x82\xA0", "q=\xE3\x81\x82\xE3\x81\x82", 'w'},
        },
        false, kRawBytes);
    // Unasked, raw bytes are the log's own, and pass as they are.
    ExpectAll({{"caf\xC3\xA9\x80", "caf\xC3\xA9\x80"}, {"q=%82\xA0", "q=\x82\xA0"}});
    // A backslash ends a raw run too when backslash escapes are read: 95 5C is no pair then.
    ExpectAll({{"/\x95\x5C\x8E\xA6", "/%95\\\xE7\xA4\xBA", 'w'}}, false,
              ExtraEscapes{true, false, false, false, true});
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
               {"y=%8E%B1", "y=\x8E\xB1"},  // no kanji first: Shift_JIS 8E B1
               // Each record of a line starts afresh: the kanji of one is not the next one's.
               {"q=%B0%A1\nq=%8E%B1\n", "q=\x88\x9F\nq=\x8E\xB1\n"}},
              true);
    ExpectAll({{"x=%B0%A1&y=%8E%B1", "x=\x88\x9F&y=\x8E\xB1"}}, false);
}

// The records of `text` through DecodeRecordsWithCrLf, each call given an exactly sized buffer
// with the least room it takes (for the first record), as the batch converter grows its output.
std::string DecodeInRuns(const std::string& text, char outCode, bool eucKana, ExtraEscapes escapes,
                         int64_t* records) {
    const std::vector<unsigned char> in(text.begin(), text.end());
    std::vector<unsigned char> undone(text.size());
    DecodeContext context = MakeDecodeContext(TestCodeTable(), EncodingOf(outCode), eucKana);
    context.readDoubledEscapes = escapes.doubled;
    context.readRawBytes = escapes.raw;
    context.undone = undone.data();
    std::string decoded;
    const unsigned char* const end = in.data() + in.size();
    for (const unsigned char* p = in.data(); p != end;) {
        std::vector<unsigned char> out(MaxDecodedLength(static_cast<size_t>(end - p), context) + 1);
        const size_t written =
            DecodeRecordsWithCrLf(p, end, out.data(), out.size(), &context, &p, records);
        decoded.append(reinterpret_cast<const char*>(out.data()), written);
    }
    return decoded;
}

// Nothing carries from one record to the next: a form value, the katakana rule's kanji, the
// reading of doubled escapes.
TEST_F(LineDecoder, DecodesRecordsInRunsAsOneByOneWithCrLf) {
    struct RunCase {
        std::string text;
        std::string output;
        int64_t records;
        char outCode = 's';
        ExtraEscapes escapes = {};
        bool eucKana = false;
    };
    const RunCase cases[] = {
        {"a=b+c\nd+e\n", "a=b c\r\nd+e\r\n", 2},
        {"a=%21+\n+b\n", "a=! \r\n+b\r\n", 2},
        {"q=%E3%81%82+x\r\nx+%E3%81%82\r\n", "q=\x82\xA0 x\r\r\nx+\x82\xA0\r\r\n", 2},
        {"q=%B0%A1\nq=%8E%B1\n", "q=\x88\x9F\r\nq=\x8E\xB1\r\n", 2, 's', {}, true},
        {"q=%25E3%2581%2582+x\nr=%25E3%2581%2582\n", "q=\x82\xA0 x\r\nr=\x82\xA0\r\n", 2, 's',
         kDoubled},
        {"q=\xE6\x97\xA5+x\n\xE6\x97\xA5\n", "q=\xE6\x97\xA5 x\r\n\xE6\x97\xA5\r\n", 2, 'w',
         kRawBytes},
        {"\n\na=b+c", "\r\n\r\na=b c", 3},  // the last record without its LF
    };
    for (const RunCase& c : cases) {
        int64_t records = 0;
        EXPECT_EQ(DecodeInRuns(c.text, c.outCode, c.eucKana, c.escapes, &records), c.output)
            << c.text;
        EXPECT_EQ(records, c.records) << c.text;
    }
}

TEST_F(LineDecoder, DecodesNoRecordWithoutRoomForTheRestOfTheText) {
    const std::string text = "a=b+c\nd\n";
    const auto* const in = reinterpret_cast<const unsigned char*>(text.data());
    DecodeContext context = MakeDecodeContext(TestCodeTable(), Encoding::kShiftJis, false);
    std::vector<unsigned char> out(MaxDecodedLength(text.size()));
    const unsigned char* next = nullptr;
    int64_t records = 0;
    EXPECT_EQ(DecodeRecordsWithCrLf(in, in + text.size(), out.data(), out.size(), &context, &next,
                                    &records),
              0U);
    EXPECT_EQ(next, in);
    EXPECT_EQ(records, 0);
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
