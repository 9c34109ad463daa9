#include "run/chunk_storage.h"

#include <new>
#include <utility>

#include "platform/system/large_pages.h"

namespace {

size_t WholeLargePages(size_t bytes) {
    return (bytes + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
}

}  // namespace

ChunkStorage::ChunkStorage(size_t textBytes, unsigned texts, size_t outputBytes, unsigned outputs)
    : textBytes_(ByteBuffer::GrownCapacity(textBytes)),
      outputBytes_(ByteBuffer::GrownCapacity(outputBytes)) {
    // Smaller buffers take fewer pages than a large one holds.
    if (!kLargePagesWanted || textBytes_ + outputBytes_ < kLargePageBytes / 2) return;
    // Outputs on large pages apart from the texts: a run that writes nothing (the keyword
    // report) never touches theirs.
    const size_t textsEnd = WholeLargePages(textBytes_ * texts);
    const size_t size = textsEnd + outputBytes_ * outputs;
    void* const block = AllocateLargePages(size);
    if (block == nullptr) return;
    try {
        block_ = std::shared_ptr<void>(block, [size](void* gone) { FreeLargePages(gone, size); });
    } catch (const std::bad_alloc&) {
        return;  // the block was let go already
    }
    texts_ = texts;
    outputs_ = outputs;
    outputsAt_ = textsEnd;
}

void ChunkStorage::Lend(ByteBuffer* buffer, std::atomic<unsigned>& lent, unsigned count, size_t at,
                        size_t pieceBytes) {
    if (buffer->Capacity() > 0 || lent.load(std::memory_order_relaxed) >= count) return;
    const unsigned piece = lent.fetch_add(1, std::memory_order_relaxed);
    if (piece >= count) return;
    auto* const bytes = static_cast<unsigned char*>(block_.get()) + at + piece * pieceBytes;
    buffer->Adopt(ByteStorage(bytes, ByteStorageRelease{block_}), pieceBytes);
}
