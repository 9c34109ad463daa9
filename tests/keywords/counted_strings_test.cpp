#include "keywords/counted_strings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Value(int k) { return "value " + std::to_string(k) + std::string(k % 40, 'x'); }

// A table grown to megabytes (its storage from prefaulted pages to large ones) keeps every string
// and count through each step of its growth, and through a merge into another.
TEST(CountedStrings, TablesOfMegabytesKeepEveryStringAndCount) {
    constexpr int kStrings = 60000;  // their entries, bytes and slots each past a megabyte
    CountedStrings table;
    for (int k = 0; k < kStrings; ++k) table.Add(Value(k), k % 3 + 1);
    for (int k = 0; k < kStrings; k += 2) table.Add(Value(k));
    ASSERT_EQ(table.Size(), static_cast<size_t>(kStrings));
    CountedStrings merged;
    merged.Add(Value(1), 5);
    merged.Merge(table);
    ASSERT_EQ(merged.Size(), static_cast<size_t>(kStrings));
    int64_t total = 0;
    merged.ForEach([&](std::string_view, int64_t count) { total += count; });
    int64_t expected = 5;
    for (int k = 0; k < kStrings; ++k) {
        const int64_t count = k % 3 + 1 + (k % 2 == 0 ? 1 : 0);
        expected += count;
        if (k % 997 == 0) {
            EXPECT_EQ(table.CountOf(Value(k)), count) << k;
        }
    }
    EXPECT_EQ(total, expected);
    EXPECT_EQ(merged.CountOf(Value(1)), 5 + 2);
    EXPECT_EQ(merged.CountOf("value"), 0);
}

}  // namespace
