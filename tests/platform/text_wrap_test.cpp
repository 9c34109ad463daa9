/*
 * Checks WrapCp932 and WrapCp932Evenly, which wrap CP932 bytes to a width. Each case is written in
 * UTF-8, converted to CP932 with LocaleToCp932, wrapped, and each line converted back with
 * Cp932ToLocale for comparison.
 */
#include "platform/framework/text_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/code_page.h"

namespace {

// A failed conversion marks the test failed and names the text.
std::string Cp932(const std::string& utf8) {
    std::string cp932;
    EXPECT_TRUE(LocaleToCp932(utf8, &cp932)) << utf8;
    return cp932;
}

std::string Utf8(const std::string& cp932) {
    std::string utf8;
    EXPECT_TRUE(Cp932ToLocale(cp932, &utf8));
    return utf8;
}

struct WrapCase {
    const char* why;
    const char* text;  // UTF-8 here; wrapped as CP932
    int width;
    std::vector<std::string> lines;
};

// Widths count CP932 bytes: "出力ファイル名：" is eight two-byte characters and fits 16, and "ｱｲｳｴ " is
// five one-byte characters, so with width 6 it stays one line, its trailing space included.
const WrapCase kWrapCases[] = {
    {"fits", "出力ファイル名：", 16, {"出力ファイル名："}},
    {"breaks between kanji and kana where full", "変換して保存", 8, {"変換して", "保存"}},
    {"keeps a katakana word whole", "後続が半角カタカナなら", 16, {"後続が半角", "カタカナなら"}},
    {"keeps half-width katakana whole", "ｱｲｳｴ ｶﾅ", 6, {"ｱｲｳｴ ", "ｶﾅ"}},
    {"keeps an ASCII word whole",
     "ファイルとfavicon.icoファイル",
     20,
     {"ファイルと", "favicon.icoファイル"}},
    {"keeps full-width letters whole", "先頭にＥＵＣ漢字", 10, {"先頭に", "ＥＵＣ漢字"}},
    {"no colon at a line's start", "出力ファイル名：", 14, {"出力ファイル", "名："}},
    {"no full stop at a line's start", "変換します。", 10, {"変換しま", "す。"}},
    {"no small kana at a line's start", "あちょっと", 6, {"あ", "ちょっ", "と"}},
    {"no line ends on an opening bracket", "から「変」", 6, {"から", "「変」"}},
    {"a word longer than the line is cut", "ShiftJISShiftJIS", 10, {"ShiftJISSh", "iftJIS"}},
    {"a line feed always breaks", "ab\ncd", 10, {"ab", "cd"}},
};

TEST(TextWrap, BreaksLinesAsJapaneseIsSet) {
    for (const WrapCase& c : kWrapCases) {
        std::vector<std::string> lines;
        for (const std::string& line : WrapCp932(Cp932(c.text), c.width))
            lines.push_back(Utf8(line));
        EXPECT_EQ(lines, c.lines) << c.why;
    }
}

// Centred notes break where the lines come out even, here after the closing bracket.
TEST(TextWrap, EvenLinesBreakWhereTheyBalance) {
    std::vector<std::string> lines;
    const std::string note =
        "ファイルメニューから「変換して保存」をクリックすることで実行できます。";
    // Width 53 fits the whole note on neither line alone, and the break falls right after
    // 「変換して保存」.
    for (const std::string& line : WrapCp932Evenly(Cp932(note), 53)) lines.push_back(Utf8(line));
    EXPECT_EQ(lines, (std::vector<std::string>{"ファイルメニューから「変換して保存」",
                                               "をクリックすることで実行できます。"}));
    // A note that fits the width is not split.
    EXPECT_EQ(WrapCp932Evenly(Cp932("出力ファイル名："), 20).size(), 1u);
}

}  // namespace
