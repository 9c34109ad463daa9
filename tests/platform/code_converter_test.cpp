#include "platform/system/code_converter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Conversion {
    const char* to;
    const char* from;
    std::string input;
    std::optional<std::string> output;  // none: the conversion must fail
};

const Conversion kConversions[] = {
    {"CP932", "UTF-8", "", std::string()},
    {"CP932", "UTF-8", "\xE3\x81\x82", std::string("\x82\xA0")},  // あ
    {"UTF-8", "CP932", "\xB1", std::string("\xEF\xBD\xB1")},      // half-width ｱ grows threefold
    // A stateful encoding ends back in its initial state.
    {"ISO-2022-JP", "UTF-8", "\xE3\x81\x82", std::string("\x1B$B$\"\x1B(B")},
    // Four bytes for each of these: more than the first guess at the size, so the result grows.
    {"UTF-32BE", "UTF-8", std::string(100, 'a'),
     [] {
         std::string wide;
         for (int k = 0; k < 100; ++k) wide += std::string("\0\0\0a", 4);
         return wide;
     }()},
    {"CP932", "UTF-8", "\xFF", std::nullopt},              // not UTF-8
    {"CP932", "UTF-8", "ok\xE3\x81", std::nullopt},        // a character cut short
    {"CP932", "UTF-8", "\xF0\xA0\xAE\xB7", std::nullopt},  // 𠮷, which CP932 lacks
    {"UTF-8", "CP932", "\x81", std::nullopt},              // a lead byte alone
    {"UTF-8", "NO-SUCH-ENCODING", "abc", std::nullopt},    // iconv does not know it
};

TEST(CodeConverter, ConvertsWholeTextsOrLeavesTheOutputAlone) {
    for (const Conversion& c : kConversions) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to + ": " + testing::PrintToString(c.input));
        CodeConverter converter(c.to, c.from);
        std::string out = "untouched";
        EXPECT_EQ(converter.Convert(c.input, &out), c.output.has_value());
        EXPECT_EQ(out, c.output.value_or("untouched"));
    }
}

// Each text starts in the initial state, whatever the one before it left behind.
TEST(CodeConverter, ConvertsEachTextOnItsOwn) {
    CodeConverter converter("UTF-8", "ISO-2022-JP");
    ASSERT_TRUE(converter.IsOpen());
    std::string out;
    EXPECT_FALSE(converter.Convert("\x1B$B$\"\xFF", &out));  // fails while shifted to kanji
    ASSERT_TRUE(converter.Convert("$\"", &out));             // ASCII again, not あ
    EXPECT_EQ(out, "$\"");
    ASSERT_TRUE(converter.Convert("\x1B$B$\"", &out));  // no shift back in the input
    ASSERT_TRUE(converter.Convert("$\"", &out));
    EXPECT_EQ(out, "$\"");
}

TEST(CodeConverter, KnowsWhenAnEncodingIsUnknown) {
    EXPECT_TRUE(CodeConverter("CP932", "UTF-8").IsOpen());
    EXPECT_FALSE(CodeConverter("CP932", "NO-SUCH-ENCODING").IsOpen());
}

}  // namespace
