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

// A value with "+"s is read piece by piece, each piece's phrase kept for the next value that
// holds it: the phrase must be the one the value gives read whole, as it is when each "+" is
// written "%20". Pieces that end in a character cut short, a Shift_JIS trail written as
// ASCII, empty pieces, digits, every kind of escape, and values read more than once.
TEST(PhraseNormaliser, ValuesReadPieceByPieceAsWhole) {
    const std::string values[] = {
        "%E3%82%B1%E3%83%BC%E3%83%96%E3%83%AB+USB",
        "USB+%83P%81%5B%83u%83%8B+%A5%B1%A1%BC%A5%D6%A5%EB",
        "%E3%81+%82%E3%81%82",
        "%82+%A0%82%A0",
        "%83%7C%83C%83%93%83g+%83C",
        "++%EF%BC%B5++%EF%BD%B9%EF%BE%9E+",
        "12+%EF%BC%91%EF%BC%92+34",
        "%E3%80%80+%E2%80%83+%C2%A0",
        "%8E%B6+%B4%C1%8E%B6",
        "%u30B1+%u30FC%uD83D+%uDE00",
        "\\u30b1+\\u30fc",
        "\\xe3\\x82+\\xb1",
        "%25E3%2582%25B1+%2541+%252B",
        "\xe3\x82\xb1+\x83P",
        "a%2+5b+%2",
        "%E3%82%B1%E3%82%99+%E3%82%99",
    };
    const auto withSpaces = [](std::string value) {
        for (size_t at = value.find('+'); at != std::string::npos; at = value.find('+', at))
            value.replace(at, 1, "%20");
        return value;
    };
    for (int kind = 0; kind < 6; ++kind) {
        KeywordSettings settings;
        settings.eucKana = kind == 0;
        settings.hexEscapes = kind == 1;
        settings.uEscapes = kind == 2;
        settings.jsonEscapes = kind == 3;
        settings.rawBytes = kind == 4;
        settings.doubleDecode = kind == 5;
        PhraseNormaliser pieces(ShippedCodeTable(), settings);
        PhraseNormaliser whole(ShippedCodeTable(), settings);
        for (int round = 0; round < 2; ++round)
            for (const std::string& value : values)
                EXPECT_EQ(pieces.Normalise(value), whole.Normalise(withSpaces(value)))
                    << value << " settings " << kind << " round " << round;
        // After a CR, which ends a form value, a "+" is a "+" again.
        EXPECT_EQ(pieces.Normalise("a\r+b+c"), "a +b+c") << kind;
    }
}

}  // namespace
