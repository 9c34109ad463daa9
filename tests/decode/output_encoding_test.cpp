/*
 * Checks the writers of each output encoding, which put one character into a buffer from a Unicode
 * code point, a JIS row and cell, a Shift_JIS pair or a half-width kana byte. Every writer call
 * goes through Call, which sets a guard byte and a starting count, so each test sees both the
 * result and exactly the bytes that call appended. The tests show that one character comes out
 * alike from every source form, which inputs each encoding refuses, UTF-8 lengths at each
 * boundary, and that OutputEncodingFor returns the shared writer object for each encoding.
 */
#include "decode/output_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/decode/decode_test_support.h"

namespace {

// Loads the shipped code table before each test, since every writer except writeKana is handed
// TestCodeTable() to look characters up.
class OutputEncodings : public testing::Test {
  protected:
    void SetUp() override { LoadShippedCodeTable(); }
};

// What one writer call gives: its result and the bytes it added after one already there.
struct Written {
    // Zero when the writer refused the character, as RefuseWhatTheyHaveNoFormFor expects.
    int result;
    std::string bytes;
};

template <typename Write>
Written Call(Write write) {
    // Eight bytes leave seven after the guard byte, more than the four the longest UTF-8 form
    // needs; the 0xEE filler makes any write at out[0] show.
    unsigned char out[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    // The writer must append at out[*produced] and advance the count, so starting at 1 tells a
    // writer that honours the count from one that writes at the buffer's start.
    int produced = 1;
    const int result = write(out, &produced);
    EXPECT_EQ(out[0], 0xEE);
    // A refused character must leave the count at 1, that is, append nothing.
    if (!result) {
        EXPECT_EQ(produced, 1);
    }
    // The appended bytes run from out[1] to out[produced - 1]; for あ in UTF-8 the count ends at 4
    // and the string holds three bytes.
    return {result,
            std::string(reinterpret_cast<const char*>(out + 1), static_cast<size_t>(produced - 1))};
}

Written CodePoint(const OutputEncoding& e, unsigned codePoint) {
    return Call([&](unsigned char* out, int* produced) {
        return e.writeCodePoint(TestCodeTable(), codePoint, out, produced);
    });
}
Written Jis(const OutputEncoding& e, int row, int cell) {
    return Call([&](unsigned char* out, int* produced) {
        return e.writeJis(TestCodeTable(), static_cast<unsigned char>(row),
                          static_cast<unsigned char>(cell), out, produced);
    });
}
Written Sjis(const OutputEncoding& e, int lead, int trail) {
    return Call([&](unsigned char* out, int* produced) {
        return e.writeSjis(TestCodeTable(), static_cast<unsigned char>(lead),
                           static_cast<unsigned char>(trail), out, produced);
    });
}
// Unlike the other three, writeKana gets no code table, so its output depends on the kana byte
// alone.
Written Kana(const OutputEncoding& e, int kana) {
    return Call([&](unsigned char* out, int* produced) {
        return e.writeKana(static_cast<unsigned char>(kana), out, produced);
    });
}

TEST_F(OutputEncodings, WriteOneCharacterAlikeWhateverItWasReadAs) {
    const struct {
        const OutputEncoding& encoding;
        std::string a;     // あ
        std::string kana;  // ｱ
    } cases[] = {
        {kShiftJisOutput, "\x82\xA0", "\xB1"},
        {kEucJpOutput, "\xA4\xA2", "\x8E\xB1"},
        {kUtf8Output, "\xE3\x81\x82", "\xEF\xBD\xB1"},
    };
    for (const auto& c : cases) {
        // Labels failures with the encoding's enum value, since all three cases share one set of
        // expectations.
        SCOPED_TRACE(static_cast<int>(c.encoding.encoding));
        EXPECT_EQ(CodePoint(c.encoding, 0x3042).bytes, c.a);
        EXPECT_EQ(Jis(c.encoding, 0x24, 0x22).bytes, c.a);
        EXPECT_EQ(Sjis(c.encoding, 0x82, 0xA0).bytes, c.a);
        EXPECT_EQ(Kana(c.encoding, 0xB1).bytes, c.kana);
    }
    // The kana bytes 0xA1 to 0xDF map to U+FF61 to U+FF9F by adding 0xFEC0: 0xA1 + 0xFEC0 = 0xFF61
    // and 0xDF + 0xFEC0 = 0xFF9F.
    EXPECT_EQ(Kana(kUtf8Output, 0xA1).bytes, "\xEF\xBD\xA1");  // U+FF61, the first
    EXPECT_EQ(Kana(kUtf8Output, 0xDF).bytes, "\xEF\xBE\x9F");  // U+FF9F, the last
}

// Each writer call runs while the array is built, before the loop checks its result. The U+13042
// case catches a lookup that keeps only the low 16 bits, which would give 0x3042, あ; the row-8
// cases show that pairs past its last character are refused both through the table and by
// arithmetic.
TEST_F(OutputEncodings, RefuseWhatTheyHaveNoFormFor) {
    const struct {
        const char* what;
        Written got;
    } cases[] = {
        {"☃ is not in JIS X 0208", CodePoint(kShiftJisOutput, 0x2603)},
        {"nor in EUC-JP", CodePoint(kEucJpOutput, 0x2603)},
        {"an emoji", CodePoint(kShiftJisOutput, 0x1F600)},
        {"past the table's 16 bits, U+13042 is not あ", CodePoint(kEucJpOutput, 0x13042)},
        {"JIS row 9 is empty", Jis(kShiftJisOutput, 0x29, 0x21)},
        {"and has no Unicode", Jis(kUtf8Output, 0x29, 0x21)},
        {"a user-defined pair has no EUC-JP form", Sjis(kEucJpOutput, 0xF0, 0x9F)},
        {"nor a Unicode one in the table", Sjis(kUtf8Output, 0xF0, 0x9F)},
        {"a vendor extension", Sjis(kUtf8Output, 0x87, 0x40)},
        {"nor as a Shift_JIS pair", Sjis(kShiftJisOutput, 0x87, 0x40)},
        {"a pair past row 8's last character", Sjis(kShiftJisOutput, 0x84, 0xD8)},
        {"nor in EUC-JP by arithmetic", Sjis(kEucJpOutput, 0x84, 0xD8)},
        {"nor copied as EUC-JP", Jis(kEucJpOutput, 0x28, 0x5A)},
        {"NUL would end the record", CodePoint(kUtf8Output, 0)},
        {"a surrogate", CodePoint(kUtf8Output, 0xD800)},
        {"past U+10FFFF", CodePoint(kUtf8Output, 0x110000)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got.result, 0) << c.what;
}

// Neighbouring cases sit on either side of a length change or of the surrogate gap. U+0800 traces
// as 0xE0 | (0x800 >> 12) = E0, 0x80 | ((0x800 >> 6) & 0x3F) = A0, 0x80 | (0x800 & 0x3F) = 80.
TEST_F(OutputEncodings, Utf8WritesEveryCodePointInItsShortestForm) {
    const struct {
        unsigned codePoint;
        std::string bytes;
    } cases[] = {
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0xA2, "\xC2\xA2"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xD7FF, "\xED\x9F\xBF"},
        {0xE000, "\xEE\x80\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) EXPECT_EQ(CodePoint(kUtf8Output, c.codePoint).bytes, c.bytes);
}

// Compares addresses, so OutputEncodingFor must return the very objects, not copies; the last
// check makes sure two of them are distinct, without which the loop would also pass if one object
// served every encoding.
TEST(OutputEncodingFor, GivesEachEncodingItsWriters) {
    for (const OutputEncoding* writers : {&kShiftJisOutput, &kEucJpOutput, &kUtf8Output})
        EXPECT_EQ(&OutputEncodingFor(writers->encoding), writers);
    EXPECT_NE(&kShiftJisOutput, &kEucJpOutput);
}

}  // namespace
