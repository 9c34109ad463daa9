#include "run/text_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Scanned {
    std::string text;
    std::vector<size_t> spots;
};

// Scans the bytes in blocks that end at the given places, in place as the chunk reader does:
// each block is put after the text so far and the byte the scanner holds. With spots, finds
// where their bytes land too.
Scanned ScanInBlocks(const std::string& bytes, const std::vector<size_t>& cuts,
                     TextSpots* spots = nullptr) {
    std::vector<unsigned char> buffer(bytes.size() + 1);
    if (spots != nullptr) spots->origin = buffer.data();
    TextScanner scanner;
    size_t text = 0;
    size_t from = 0;
    std::vector<size_t> ends = cuts;
    ends.push_back(bytes.size());
    for (const size_t to : ends) {
        unsigned char* const raw = buffer.data() + text + scanner.Held();
        std::copy(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to),
                  raw);
        text += scanner.Scan(raw, to - from, buffer.data() + text, spots);
        from = to;
    }
    text += scanner.Finish(buffer.data() + text);
    return {std::string(buffer.begin(), buffer.begin() + static_cast<long>(text)),
            spots != nullptr ? spots->at : std::vector<size_t>()};
}

TEST(TextScanner, ReadsTextModeLineEndsNulsAndTheEndMarkWhereverBlocksEnd) {
    const struct {
        std::string log;
        std::string text;
    } cases[] = {
        {"", ""},
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\n\r", "a\rb\n\r"},  // a lone CR and a CR ending the log stay
        {"a\r\r\nb", "a\r\nb"},
        {"\r\n\r\n", "\n\n"},
        {"ab\x1A\r\ncd\r\n", "ab\x1A\ncd\n"},  // 0x1A inside the text is data
        {"\x1A", ""},                          // as the last byte it is the end mark
        {"a\r\x1A", "a\r"},
        {"a\n\x1A\x1A", "a\n\x1A"},
        {"\x1A\r\n", "\x1A\n"},
        {std::string("a\0b\r\n\0", 6), "ab\n"},  // NULs are dropped
        {std::string("a\r\0\n", 4), "a\r\n"},    // a NUL between keeps the CR
        {std::string("x\x1A\0", 3), "x\x1A"},    // then 0x1A is not the last byte
        {std::string("\0\0\0", 3), ""},
    };
    for (const auto& c : cases) {
        const std::string name = testing::PrintToString(c.log);
        EXPECT_EQ(ScanInBlocks(c.log, {}).text, c.text) << name;
        std::vector<size_t> everyByte;
        for (size_t k = 1; k < c.log.size(); ++k) {
            EXPECT_EQ(ScanInBlocks(c.log, {k}).text, c.text) << name << " cut at " << k;
            everyByte.push_back(k);
        }
        EXPECT_EQ(ScanInBlocks(c.log, everyByte).text, c.text) << name << " a byte at a time";
    }
}

// The scan's search takes a vector at a time: a CR LF, a lone CR or a NUL at every place of
// texts longer than two vectors, found as a byte-by-byte reading finds it.
TEST(TextScanner, FindsLineEndsAndNulsAtEveryPlaceOfLongTexts) {
    const auto byByte = [](const std::string& log) {
        std::string text;
        for (size_t k = 0; k < log.size(); ++k) {
            if (log[k] == '\0' || (log[k] == '\r' && k + 1 < log.size() && log[k + 1] == '\n'))
                continue;
            text += log[k];
        }
        return text;
    };
    for (const std::string& mark : {std::string("\r\n"), std::string("\r"), std::string(1, '\0')}) {
        for (size_t place = 0; place < 140; ++place) {
            std::string log(140, 'a');
            log.insert(place, mark);
            log += "\n";
            EXPECT_EQ(ScanInBlocks(log, {}).text, byByte(log))
                << testing::PrintToString(mark) << " at " << place;
        }
    }
}

TEST(TextScanner, HoldsACrOrEndMarkUntilTheNextBlock) {
    TextScanner scanner;
    unsigned char out[8];
    const auto scan = [&](const char* block, size_t n) {
        return std::string(reinterpret_cast<char*>(out),
                           scanner.Scan(reinterpret_cast<const unsigned char*>(block), n, out));
    };
    EXPECT_EQ(scan("a\r", 2), "a");
    EXPECT_EQ(scanner.Held(), 1u);
    EXPECT_EQ(scan("\nb\r", 3), "\nb");
    EXPECT_EQ(scan("c\x1A", 2), "\rc");
    EXPECT_EQ(scan("d\x1A", 2),
              "\x1A"
              "d");
    EXPECT_EQ(scanner.Finish(out), 0u);  // the last 0x1A was the end mark
    EXPECT_EQ(scanner.Held(), 0u);
}

// The watched bytes are found in the search for CR and NUL, on the raw bytes: each must be
// told where it lands once the bytes before it were dropped or held, wherever a block ends.
TEST(TextScanner, FindsWatchedBytesWhereTheyLandInTheText) {
    using namespace std::string_literals;
    const std::string logs[] = {
        "GET /NULL. HTTP/1.0\r\nRL\r\n",
        "\0R\r\nL\0\0x\r\rR\r"s,
        "a\r\0\nLL\x1AR\r\n\x1A"s,
        "no watched bytes\r\n",
    };
    for (const std::string& log : logs) {
        const std::string name = testing::PrintToString(log);
        const std::string text = ScanInBlocks(log, {}).text;
        std::vector<size_t> expected;
        for (size_t k = 0; k < text.size(); ++k)
            if (text[k] == 'R' || text[k] == 'L') expected.push_back(k);
        std::vector<size_t> everyByte;
        for (size_t k = 0; k <= log.size(); ++k) {
            std::vector<size_t> cuts;
            if (k > 0 && k < log.size()) cuts.push_back(k);
            if (k == log.size()) cuts = everyByte;
            everyByte.push_back(k);
            TextSpots spots;
            ASSERT_TRUE(WatchBytes({{'R', 'L', 'R', 'L'}}, &spots));
            const Scanned got = ScanInBlocks(log, cuts, &spots);
            EXPECT_EQ(got.text, text) << name << " cut " << k;
            EXPECT_EQ(got.spots, expected) << name << " cut " << k;
        }
    }
}

TEST(TextScanner, WatchesOnlyBytesOneSearchTakesWithCrAndNul) {
    const struct {
        StopBytes bytes;
        bool taken;
    } cases[] = {
        {{{'R', 'L', 'R', 'L'}}, true},   {{{'v', 'H', 'H', 'H'}}, true},
        {{{'\r', 'R', 0, 'L'}}, false},    // CR and NUL are not found where they land
        {{{'a', 'b', 'c', 'a'}}, false},   // five bytes to search for
        {{{0x1A, 'R', 'R', 'R'}}, false},  // may be held back at a block's end
    };
    for (const auto& c : cases) {
        TextSpots spots;
        EXPECT_EQ(WatchBytes(c.bytes, &spots), c.taken) << c.bytes.bytes[0] << c.bytes.bytes[1];
    }
}

}  // namespace
