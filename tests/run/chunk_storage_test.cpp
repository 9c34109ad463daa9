#include "run/chunk_storage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "platform/system/large_pages.h"
#include "run/chunk_reader.h"
#include "run/record_converter.h"

namespace {

constexpr size_t kText = ChunkReader::kChunkBytes;
const size_t kOutput = RecordConverter::OutputRoomFor(kText);

// Bytes that say which buffer they were written to, and how far in.
void Fill(ByteBuffer* buffer, size_t length, size_t seed) {
    for (size_t k = 0; k < length; ++k) buffer->Data()[k] = static_cast<unsigned char>(seed + k);
    buffer->SetLength(length);
}

bool Holds(const ByteBuffer& buffer, size_t length, size_t seed) {
    if (buffer.Length() != length) return false;
    for (size_t k = 0; k < length; ++k)
        if (buffer.Data()[k] != static_cast<unsigned char>(seed + k)) return false;
    return true;
}

// Pieces go only to buffers without storage, each once, texts and outputs apart; every byte
// of each can be written without touching another's, and lives on after the storage.
TEST(ChunkStorage, LendsEachPieceOnceToABufferWithoutStorage) {
    if (!kLargePagesWanted) GTEST_SKIP() << "buffers stay on the checked heap";
    std::vector<ByteBuffer> texts(5);
    std::vector<ByteBuffer> outputs(3);
    ByteBuffer own;
    ASSERT_TRUE(own.Reserve(100));
    const unsigned char* const ownBytes = own.Data();
    {
        ChunkStorage storage(kText, 4, kOutput, 2);
        storage.LendText(&own);
        EXPECT_EQ(own.Data(), ownBytes);
        for (ByteBuffer& text : texts) storage.LendText(&text);
        for (ByteBuffer& output : outputs) storage.LendOutput(&output);
    }
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(texts[k].Capacity(), ByteBuffer::GrownCapacity(kText)) << k;
        Fill(&texts[k], texts[k].Capacity(), k);
    }
    EXPECT_EQ(texts[4].Capacity(), 0u);  // none left: it gets its own when reserved
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(outputs[k].Capacity(), ByteBuffer::GrownCapacity(kOutput)) << k;
        Fill(&outputs[k], outputs[k].Capacity(), 10 + k);
    }
    EXPECT_EQ(outputs[2].Capacity(), 0u);
    for (size_t k = 0; k < 4; ++k) EXPECT_TRUE(Holds(texts[k], texts[k].Capacity(), k)) << k;
    for (size_t k = 0; k < 2; ++k)
        EXPECT_TRUE(Holds(outputs[k], outputs[k].Capacity(), 10 + k)) << k;
}

// The reader thread and the converting one lend at once: no piece goes to two buffers.
TEST(ChunkStorage, LendsDistinctPiecesToThreadsAtOnce) {
    if (!kLargePagesWanted) GTEST_SKIP() << "buffers stay on the checked heap";
    constexpr unsigned kPieces = 8;
    ChunkStorage storage(kText, kPieces, kOutput, 0);
    std::vector<ByteBuffer> first(kPieces);
    std::vector<ByteBuffer> second(kPieces);
    std::thread other([&] {
        for (ByteBuffer& buffer : first) storage.LendText(&buffer);
    });
    for (ByteBuffer& buffer : second) storage.LendText(&buffer);
    other.join();
    std::set<const unsigned char*> pieces;
    unsigned lent = 0;
    for (const std::vector<ByteBuffer>* buffers : {&first, &second}) {
        for (const ByteBuffer& buffer : *buffers) {
            if (buffer.Capacity() == 0) continue;
            pieces.insert(buffer.Data());
            ++lent;
        }
    }
    EXPECT_EQ(lent, kPieces);
    EXPECT_EQ(pieces.size(), kPieces);
}

// Buffers of a chunk too small for large pages to pay get their own storage.
TEST(ChunkStorage, LendsNothingForSmallChunks) {
    ChunkStorage storage(4096, 4, RecordConverter::OutputRoomFor(4096), 2);
    ByteBuffer text;
    ByteBuffer output;
    storage.LendText(&text);
    storage.LendOutput(&output);
    EXPECT_EQ(text.Capacity(), 0u);
    EXPECT_EQ(output.Capacity(), 0u);
}

// A lent piece is storage like any other: moved with its buffer, left with the bytes kept when
// the buffer grows past it into large pages of its own (a line longer than a chunk), and kept
// when growing fails.
TEST(ChunkStorage, ALentPieceMovesGrowsAndSurvivesAFailedGrowth) {
    if (!kLargePagesWanted) GTEST_SKIP() << "buffers stay on the checked heap";
    ByteBuffer moved;
    {
        ChunkStorage storage(kText, 1, kOutput, 0);
        ByteBuffer text;
        storage.LendText(&text);
        ASSERT_GT(text.Capacity(), 0u);
        Fill(&text, text.Capacity(), 7);
        const unsigned char* const piece = text.Data();
        moved = std::move(text);
        EXPECT_EQ(moved.Data(), piece);
        ByteBuffer swapped;
        std::swap(moved, swapped);
        std::swap(moved, swapped);
        EXPECT_EQ(moved.Data(), piece);
    }
    const size_t length = moved.Length();
    EXPECT_TRUE(Holds(moved, length, 7));
    // Too large for any system: the buffer is as it was.
    const unsigned char* const before = moved.Data();
    EXPECT_FALSE(moved.Reserve(size_t{1} << 60));
    EXPECT_EQ(moved.Data(), before);
    EXPECT_TRUE(Holds(moved, length, 7));
    ASSERT_TRUE(moved.ReserveMore(4 * kText));
    EXPECT_NE(moved.Data(), before);
    EXPECT_TRUE(Holds(moved, length, 7));
}

}  // namespace
