#include "run/line_feeds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

size_t CountIn(const std::string& text, size_t from = 0) {
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    return CountLineFeeds(bytes + from, bytes + text.size());
}

// Texts of LFs alone, around the vectors' widths and the number of vectors whose counts a byte
// lane holds before they are summed: every LF counted, none twice.
TEST(LineFeeds, CountsEveryLineFeedPastTheLanesLimits) {
    for (const size_t length :
         {0, 1, 15, 16, 17, 31, 32, 33, 4080, 4081, 8159, 8160, 8161, 8192, 16320, 16353, 100000}) {
        const std::string text(length, '\n');
        EXPECT_EQ(CountIn(text), length) << length;
        if (length > 3) {
            EXPECT_EQ(CountIn(text, 3), length - 3) << length << " from an odd place";
        }
    }
}

TEST(LineFeeds, CountsAsAByteByByteCount) {
    std::minstd_rand random(2026);
    for (int round = 0; round < 300; ++round) {
        std::string text(random() % 20000, 'a');
        const auto share = random() % 100;
        for (char& c : text)
            if (random() % 100 < share) c = random() % 2 == 0 ? '\n' : '\r';
        const size_t from = text.empty() ? 0 : random() % text.size();
        EXPECT_EQ(CountIn(text, from),
                  static_cast<size_t>(
                      std::count(text.begin() + static_cast<long>(from), text.end(), '\n')));
    }
}

}  // namespace
