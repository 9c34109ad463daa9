#include "decode/stop_search.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr StopSearch kSearches[] = {StopSearch::kScalar, StopSearch::kSse2, StopSearch::kAvx2};
constexpr StopBytes kStopSets[] = {{{'%', '+', '\n', '%'}},
                                   {{'%', '+', '\n', '\\'}},
                                   {{'%', '+', '\n', '%'}, true},
                                   {{'%', '+', '\n', '\\'}, true},
                                   WithLowNibbleTable({{'%', '+', '\n', '%'}}),
                                   WithLowNibbleTable({{'%', '+', '\n', '\\'}, true}),
                                   WithLowNibbleTable({{'\0', '%', '+', '\n'}})};
// The table is made only where one lookup tells every stop apart.
static_assert(kStopSets[4].hasLowNibbleTable && kStopSets[5].hasLowNibbleTable &&
              kStopSets[6].hasLowNibbleTable);
static_assert(!WithLowNibbleTable({{'%', '+', '\n', 0xA5}}).hasLowNibbleTable);
static_assert(!WithLowNibbleTable({{'%', '+', '\n', 'E'}}).hasLowNibbleTable);

struct Found {
    size_t stop;
    std::string copied;
    size_t foundWithoutCopy;  // FindStop's answer
};

// Searches a copy of `text` in a buffer of its exact size, into an output of the same size, so
// that the sanitizers see a read or write past either.
Found Search(StopSearch search, const std::string& text, const StopBytes& stops) {
    const auto in = std::make_unique<unsigned char[]>(text.size());
    const auto out = std::make_unique<unsigned char[]>(text.size());
    std::copy(text.begin(), text.end(), in.get());
    const unsigned char* const stop =
        CopyUntilStopWith(search, in.get(), in.get() + text.size(), out.get(), stops);
    const auto at = static_cast<size_t>(stop - in.get());
    const unsigned char* const found =
        FindStopWith(search, in.get(), in.get() + text.size(), stops);
    return {at, std::string(reinterpret_cast<const char*>(out.get()), at),
            static_cast<size_t>(found - in.get())};
}

void ExpectEveryWayAgrees(const std::string& text, const StopBytes& stops) {
    const Found expected = Search(StopSearch::kScalar, text, stops);
    ASSERT_EQ(expected.copied, text.substr(0, expected.stop));
    for (const StopSearch search : kSearches) {
        if (!HasStopSearch(search)) continue;
        const Found found = Search(search, text, stops);
        ASSERT_EQ(found.stop, expected.stop) << static_cast<int>(search) << " in " << text.size();
        ASSERT_EQ(found.copied, expected.copied) << static_cast<int>(search);
        ASSERT_EQ(found.foundWithoutCopy, expected.stop) << static_cast<int>(search);
    }
}

// The stop bytes of a set, and with high bytes the ends of their range.
std::vector<unsigned char> StopsOf(const StopBytes& stops) {
    std::vector<unsigned char> all(stops.bytes, stops.bytes + 4);
    if (stops.highBytes) all.insert(all.end(), {0x80, 0xFF});
    return all;
}

TEST(StopSearch, FindsEachStopAtEveryPlaceOfEveryVectorWidth) {
    for (const StopBytes& stops : kStopSets) {
        for (size_t length = 0; length <= 100; ++length) {
            ExpectEveryWayAgrees(std::string(length, 'a'), stops);  // none
            ExpectEveryWayAgrees(std::string(length, '\x7F'), stops);
            for (size_t at = 0; at < length; ++at) {
                for (const unsigned char stop : StopsOf(stops)) {
                    std::string text(length, 'a');
                    text[at] = static_cast<char>(stop);
                    ExpectEveryWayAgrees(text, stops);
                    ASSERT_EQ(Search(StopSearch::kScalar, text, stops).stop, at);
                }
            }
        }
    }
}

TEST(StopSearch, AgreesWithTheScalarSearchOnRandomBytes) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<size_t> length(0, 300);
    for (int round = 0; round < 2000; ++round) {
        // Every byte value, stops rare among them as in a log, and the bytes that differ from a
        // stop by the top bit only (a signed comparison would take them).
        std::string text(length(random), '\0');
        for (char& c : text) {
            const int value = byte(random);
            c = static_cast<char>(value < 8 ? "%+\n\\\xA5\xAB\x8A\xDC"[value] : value);
            if (c == '%' || c == '+' || c == '\n' || c == '\\')
                if (byte(random) < 200) c = 'q';
        }
        for (const StopBytes& stops : kStopSets) ExpectEveryWayAgrees(text, stops);
    }
}

}  // namespace
