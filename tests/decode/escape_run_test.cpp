#include "decode/escape_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "decode/output_writers.h"
#include "decode/utf8_reader.h"
#include "tests/decode/decode_test_support.h"

namespace {

constexpr StopSearch kWays[] = {StopSearch::kScalar, StopSearch::kSse2, StopSearch::kAvx2};

// The bytes a way decodes from a copy of `text` in a buffer of its exact size, so that the
// sanitizers see a read past it.
std::string DecodeWith(StopSearch way, const std::string& text) {
    const auto in = std::make_unique<unsigned char[]>(text.size());
    std::copy(text.begin(), text.end(), in.get());
    unsigned char bytes[kMaxDecodedEscapes + kDecodedEscapesSlack];
    const int count = DecodeEscapeRunWith(way, in.get(), in.get() + text.size(), bytes);
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
}

void ExpectEveryWayAgrees(const std::string& text, const std::string& expected) {
    for (const StopSearch way : kWays) {
        if (!HasStopSearch(way)) continue;
        ASSERT_EQ(DecodeWith(way, text), expected)
            << "way " << static_cast<int>(way) << " on \"" << text << '"';
    }
}

std::string Escapes(int count, const char* escape) {
    std::string text;
    for (int k = 0; k < count; ++k) text += escape;
    return text;
}

TEST(EscapeRun, DecodesEveryEscapeOfEitherCaseUpToTheFirstThatIsNone) {
    ExpectEveryWayAgrees("", "");
    ExpectEveryWayAgrees("%E3%81%82", "\xE3\x81\x82");
    ExpectEveryWayAgrees("%e3%Fa%0b%a0%9F%00", std::string("\xE3\xFA\x0B\xA0\x9F\x00", 6));
    ExpectEveryWayAgrees("%41%4G%42", "A");
    ExpectEveryWayAgrees("%41+%42", "A");
    ExpectEveryWayAgrees("%41%4", "A");  // cut off by the end
    ExpectEveryWayAgrees("%41%%42", "A");
    ExpectEveryWayAgrees("%u3042", "");
    ExpectEveryWayAgrees("x%41", "");
    ExpectEveryWayAgrees(Escapes(kMaxDecodedEscapes + 5, "%C0"),
                         std::string(kMaxDecodedEscapes, '\xC0'));  // no more than it holds
}

// Every length of run across the vectors' lanes and steps, and a break at every byte of every
// escape: a byte that is no digit, a "%" out of place, and the bytes around the digits' ranges.
TEST(EscapeRun, EveryWayStopsWhereTheScalarOneDoes) {
    const std::string kBreaks = "/:@G`gx%\x80\xC6";
    for (int length = 0; length <= kMaxDecodedEscapes; ++length) {
        const std::string run = Escapes(length, "%aF");
        ExpectEveryWayAgrees(run + "tail of the record, long enough for any vector",
                             std::string(static_cast<size_t>(length), '\xAF'));
        ExpectEveryWayAgrees(run, std::string(static_cast<size_t>(length), '\xAF'));
        for (size_t at = 0; at < run.size(); ++at) {
            for (const char broken : kBreaks) {
                std::string text = run + "%41%41%41%41%41%41%41%41%41%41%41";
                if (text[at] == broken) continue;
                text[at] = broken;
                const std::string expected = DecodeWith(StopSearch::kScalar, text);
                ASSERT_EQ(expected.size(), at / 3) << text;
                ExpectEveryWayAgrees(text, expected);
            }
        }
    }
}

TEST(EscapeRun, AgreesWithTheScalarWayOnRandomEscapes) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::string kDigits = "0123456789ABCDEFabcdef";
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int escapes = byte(random) % 40;
        for (int k = 0; k < escapes; ++k) {
            text += '%';
            text += kDigits[static_cast<size_t>(byte(random)) % kDigits.size()];
            text += kDigits[static_cast<size_t>(byte(random)) % kDigits.size()];
        }
        if (!text.empty() && byte(random) < 128)
            text[static_cast<size_t>(byte(random)) % text.size()] = static_cast<char>(byte(random));
        ExpectEveryWayAgrees(text, DecodeWith(StopSearch::kScalar, text));
    }
}

class Utf8RunAhead : public testing::Test {
  protected:
    void SetUp() override { LoadShippedCodeTable(); }
};

ReaderResult ReadAheadForShiftJis(const unsigned char* p, const unsigned char* end,
                                  unsigned char* out, DecodeContext* context) {
    return ReadUtf8RunAheadAs(ShiftJisWriter{}, p, end, out, context);
}

ReaderResult ReadAheadForEuc(const unsigned char* p, const unsigned char* end, unsigned char* out,
                             DecodeContext* context) {
    return ReadUtf8RunAheadAs(EucJpWriter{}, p, end, out, context);
}

ReaderResult ReadAheadForUtf8(const unsigned char* p, const unsigned char* end, unsigned char* out,
                              DecodeContext* context) {
    return ReadUtf8RunAheadAs(Utf8Writer{}, p, end, out, context);
}

// Read ahead, a run reads as its twin reads it escape by escape: kept characters as written,
// digits' case and all, a run cut at the record's end or by the escape after it, and a run
// longer than a decoded run holds.
TEST_F(Utf8RunAhead, ReadsEveryRunAsItsTwinDoes) {
    std::vector<std::string> runs = {
        "%E3%81%82%E3%81%84",
        "%e3%81%82%e2%98%83%E3%81%84x",    // a snowman the table lacks, kept in lower case
        "%E3%81%82%E3%81",                 // cut by the record's end
        "%E3%81%82%E3%81%8G",              // and by an escape that is none
        "%E3%81%82%21%E3%81%84",           // a reserved escape ends the run
        "%F0%9F%98%80%E2%80%AE%E3%81%82",  // four bytes; a control that changes the line, kept
        "%E3%81%82%C2%80%C3%A9",           // a C1 control kept, é
        "%EF%BD%9E%E2%88%A5",              // JIS twins
        "%E0%81%82",                       // overlong: no character
        "%E3%81%82\\xE3\\x81\\x84",
    };
    const std::string longRun = Escapes(kMaxDecodedEscapes / 3 + 1, "%E3%81%82");
    runs.push_back(longRun);
    for (const std::string& run : runs) {
        for (const char outCode : {'s', 'w'}) {
            const Reader ahead = outCode == 's' ? ReadAheadForShiftJis : ReadAheadForUtf8;
            const ReadOutcome twin = Read(ReadUtf8Run, run, outCode);
            const ReadOutcome read = Read(ahead, run, outCode);
            EXPECT_EQ(read.consumed, twin.consumed) << run << ' ' << outCode;
            EXPECT_EQ(read.output, twin.output) << run << ' ' << outCode;
        }
    }
    EXPECT_EQ(Read(ReadAheadForShiftJis, longRun, 's').consumed, static_cast<int>(longRun.size()));
    EXPECT_EQ(Read(ReadAheadForShiftJis, runs[1], 's').output, "\x82\xA0%e2%98%83\x82\xA2");
}

// Every two- and three-byte group, the bytes after the lead from just below the continuations
// to just above them, followed by a character: each code point of the first plane, overlong
// forms and surrogates among the groups, reads ahead as its twin reads it in every encoding.
TEST_F(Utf8RunAhead, ReadsEveryGroupOfTheFirstPlaneAsItsTwinDoes) {
    const struct {
        char outCode;
        Reader ahead;
    } kAheadWays[] = {{'s', ReadAheadForShiftJis}, {'e', ReadAheadForEuc}, {'w', ReadAheadForUtf8}};
    constexpr int kBelow = 0x7F;
    constexpr int kAbove = 0xC0;
    const auto escape = [](int byte) {
        static const char kDigits[] = "0123456789ABCDEF";
        return std::string{'%', kDigits[byte >> 4], kDigits[byte & 0x0F]};
    };
    std::vector<std::string> groups;
    for (int lead = 0xC2; lead <= 0xEF; ++lead)
        for (int second = kBelow; second <= kAbove; ++second) {
            if (lead < 0xE0) {
                groups.push_back(escape(lead) + escape(second));
                continue;
            }
            for (int third = kBelow; third <= kAbove; ++third)
                groups.push_back(escape(lead) + escape(second) + escape(third));
        }
    for (const std::string& group : groups) {
        const std::string run = group + "%E3%81%82";
        for (const auto& way : kAheadWays) {
            const ReadOutcome twin = Read(ReadUtf8Run, run, way.outCode);
            const ReadOutcome read = Read(way.ahead, run, way.outCode);
            ASSERT_EQ(read.consumed, twin.consumed) << run << ' ' << way.outCode;
            ASSERT_EQ(read.output, twin.output) << run << ' ' << way.outCode;
        }
    }
}

}  // namespace
