#include "platform/system/code_page.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

struct SameText {
    std::string cp932;
    std::string utf8;
};

const SameText kSameTexts[] = {
    {"", ""},
    {"abc\\~", "abc\\~"},  // 0x5C stays a backslash: paths depend on it
    // 処理を開始しました
    {"\x8F\x88\x97\x9D\x82\xF0\x8A\x4A\x8E\x6E\x82\xB5\x82\xDC\x82\xB5\x82\xBD",
     "\xE5\x87\xA6\xE7\x90\x86\xE3\x82\x92\xE9\x96\x8B\xE5\xA7\x8B\xE3\x81\x97\xE3\x81\xBE\xE3"
     "\x81\x97\xE3\x81\x9F"},
    {"\x95\x5C", "\xE8\xA1\xA8"},              // 表, whose trail byte is 0x5C
    {"\xB1\xB2", "\xEF\xBD\xB1\xEF\xBD\xB2"},  // half-width ｱｲ: 1 byte grows to 3
};

// The plain "C" locale (what CI may run in) and a UTF-8 one must both convert as UTF-8.
class CodePageInLocale : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        saved_ = setlocale(LC_ALL, nullptr);
        if (setlocale(LC_ALL, GetParam()) == nullptr) GTEST_SKIP() << GetParam() << " missing";
    }
    void TearDown() override { setlocale(LC_ALL, saved_.c_str()); }

    std::string saved_;
};

TEST_P(CodePageInLocale, ConvertsAsUtf8BothWays) {
    EXPECT_STREQ(LocaleCodeset(), "UTF-8");
    for (const SameText& text : kSameTexts) {
        std::string converted;
        EXPECT_TRUE(Cp932ToLocale(text.cp932, &converted)) << testing::PrintToString(text.cp932);
        EXPECT_EQ(converted, text.utf8);
        EXPECT_TRUE(LocaleToCp932(text.utf8, &converted)) << testing::PrintToString(text.utf8);
        EXPECT_EQ(converted, text.cp932);
    }
}

TEST_P(CodePageInLocale, RejectsInvalidTextLeavingTheOutputAlone) {
    const std::string badCp932[] = {
        "ok\x81",    // a lead byte cut short
        "\x81\x20",  // a trail byte out of range
        "\x85\x40",  // an unassigned code
        "\xA0",
    };
    const std::string badUtf8[] = {
        "\xFF",
        "ok\xE5\x87",        // a character cut short
        "\xF0\x9F\x98\x80",  // an emoji, which CP932 has no form for
    };
    for (const std::string& text : badCp932) {
        std::string out = "kept";
        EXPECT_FALSE(Cp932ToLocale(text, &out)) << testing::PrintToString(text);
        EXPECT_EQ(out, "kept");
    }
    for (const std::string& text : badUtf8) {
        std::string out = "kept";
        EXPECT_FALSE(LocaleToCp932(text, &out)) << testing::PrintToString(text);
        EXPECT_EQ(out, "kept");
    }
}

INSTANTIATE_TEST_SUITE_P(PlainAndUtf8, CodePageInLocale, testing::Values("C", "C.UTF-8"));

}  // namespace
