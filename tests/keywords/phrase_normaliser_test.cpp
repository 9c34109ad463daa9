#include "keywords/phrase_normaliser.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/keywords/keywords_test_support.h"

namespace {

struct ValueCase {
    std::string value;
    std::string phrase;
};

// Plain ASCII values take a shorter way than the others: a trailing "%20" sends the same value
// the long way, and the phrase must not change.
TEST(PhraseNormaliser, PlainAsciiGivesWhatTheFullReadingGives) {
    const KeywordSettings settings;
    PhraseNormaliser normaliser(ShippedCodeTable(), settings);
    const ValueCase cases[] = {
        {"USB+Cable", "usb cable"},
        {"++Mixed\tCASE\t\t+words+", "mixed case words"},
        {"a\vb\fc", "a b c"},
        {"tabs\t\tand++pluses", "tabs and pluses"},
        {"a=b+c", "a=b c"},
        {"~!@#$^*()_-[]{}|;:',.<>/?`", "~!@#$^*()_-[]{}|;:',.<>/?`"},
        {"ctl\x01\x1F\x7Fz", "ctl\x01\x1F\x7Fz"},
        {"123", ""},
        {"12+34", ""},
        {"iPhone+15", "iphone 15"},
        {"", ""},
        {"+", ""},
        {"%41B%43", "abc"},
        {"%EF%BC%B5%EF%BD%93%EF%BD%82+CABLE", "usb cable"},
        {"%E3%82%B1%E3%83%BC%E3%83%96%E3%83%AB+Usb", "ケーブル usb"},
    };
    for (const ValueCase& c : cases) {
        const std::string phrase = normaliser.Normalise(c.value);
        EXPECT_EQ(phrase, c.phrase) << c.value;
        EXPECT_EQ(normaliser.Normalise(c.value + "%20"), phrase) << c.value;
    }
}

// ASCII white space is squashed as the text is normalised, other white space after: one
// space between words whichever it is, also where a word's form comes from an earlier value.
TEST(PhraseNormaliser, RunsOfAnyWhiteSpaceBecomeOneSpace) {
    const KeywordSettings settings;
    PhraseNormaliser normaliser(ShippedCodeTable(), settings);
    const ValueCase cases[] = {
        {"%E3%80%80usb%E3%80%80%E3%80%80cable%E3%80%80", "usb cable"},
        {"+%E3%82%B1%E3%83%BC++%E3%82%B1+", "ケー ケ"},
        {"%E3%82%B1%E3%80%80+%09%E3%82%B1", "ケ ケ"},
        {"usb+%C2%A0+%E3%82%B1", "usb ケ"},
        {"%E3%82%B1%E2%80%83X", "ケ x"},
        {"%E3%80%80", ""},
        {"%EF%BC%91%E3%80%80%EF%BC%92", ""},
    };
    for (int round = 0; round < 2; ++round)
        for (const ValueCase& c : cases)
            EXPECT_EQ(normaliser.Normalise(c.value), c.phrase) << c.value << " round " << round;
}

// An escaped "%" or DEL, or a NUL, is found wherever it stands: within the first sixteen bytes,
// across their end, or in the bytes after them.
TEST(PhraseNormaliser, EscapedPercentAndDeleteAnywhereInTheValue) {
    const KeywordSettings settings;
    PhraseNormaliser normaliser(ShippedCodeTable(), settings);
    for (size_t k = 0; k < 40; ++k) {
        const std::string before(k, 'a');
        EXPECT_EQ(normaliser.Normalise(before + "%25"), before + "%") << k;
        EXPECT_EQ(normaliser.Normalise(before + "%7fz"), k == 0 ? "z" : before + " z") << k;
        EXPECT_EQ(normaliser.Normalise(before + "%7Fz"), k == 0 ? "z" : before + " z") << k;
        EXPECT_EQ(normaliser.Normalise(before + std::string("\0b%2", 4)), before + "b%2") << k;
        EXPECT_EQ(normaliser.Normalise(before + "%2G%E3%81%82"), before + "%2gあ") << k;
    }
}

}  // namespace
