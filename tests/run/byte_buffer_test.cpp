#include "run/byte_buffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A chunk's output buffer is reserved anew for every chunk, each a few bytes longer or shorter
// than the last: it must keep its storage, or every chunk faults in fresh pages.
TEST(ByteBuffer, KeepsItsStorageForTextsOfNearlyTheSameLength) {
    ByteBuffer buffer;
    ASSERT_TRUE(buffer.Reserve(818943));
    const unsigned char* const storage = buffer.Data();
    for (const size_t capacity : {819115, 800000, 820000, 1 << 20}) {
        buffer.Clear();
        ASSERT_TRUE(buffer.ReserveMore(capacity));
        EXPECT_EQ(buffer.Data(), storage) << capacity;
    }
}

TEST(ByteBuffer, KeepsItsBytesWhenItGrowsAndRefusesTheImpossible) {
    ByteBuffer buffer;
    ASSERT_TRUE(buffer.Reserve(3));
    std::memcpy(buffer.Data(), "abc", 3);
    buffer.SetLength(3);
    ASSERT_TRUE(buffer.ReserveMore(100000));
    EXPECT_GE(buffer.Capacity(), 100003u);
    EXPECT_EQ(std::memcmp(buffer.Data(), "abc", 3), 0);
    EXPECT_FALSE(buffer.ReserveMore(static_cast<size_t>(-1) - 1));
    EXPECT_EQ(buffer.Length(), 3u);
}

}  // namespace
