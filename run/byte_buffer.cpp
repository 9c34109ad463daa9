#include "run/byte_buffer.h"

#include <cstring>
#include <new>
#include <utility>

#include "platform/system/large_pages.h"

namespace {

// Storage of `capacity` bytes, or none when memory runs out. From a size on that takes whole
// large pages, in large pages: a buffer that grows that far holds megabytes, and each small page
// it touches would cost a fault of its own.
ByteStorage NewStorage(size_t capacity) {
    if (!kLargePagesWanted || capacity < kLargePageBytes)
        return ByteStorage(new (std::nothrow) unsigned char[capacity]);
    void* const block = AllocateLargePages(capacity);
    if (block == nullptr) return ByteStorage();
    try {
        // The block as its own piece: it is let go with its only buffer.
        std::shared_ptr<void> owner(block,
                                    [capacity](void* gone) { FreeLargePages(gone, capacity); });
        return ByteStorage(static_cast<unsigned char*>(block),
                           ByteStorageRelease{std::move(owner)});
    } catch (const std::bad_alloc&) {
        return ByteStorage();  // the block was let go already
    }
}

}  // namespace

size_t ByteBuffer::GrownCapacity(size_t capacity) {
    // A power of two: growing piece by piece doubles, and a buffer reused for texts of nearly
    // the same length keeps its storage, whose pages are already faulted in.
    size_t grown = kMinCapacity;
    while (grown < capacity) grown *= 2;
    return grown;
}

bool ByteBuffer::Reserve(size_t capacity) {
    if (capacity <= capacity_ && bytes_) return true;
    if (capacity > kMaxSize) return false;
    const size_t grown = GrownCapacity(capacity);
    ByteStorage bytes = NewStorage(grown);
    if (!bytes) return false;
    Adopt(std::move(bytes), grown);
    return true;
}

void ByteBuffer::Adopt(ByteStorage storage, size_t capacity) {
    if (!storage || (bytes_ && capacity <= capacity_)) return;
    if (length_ > 0) std::memcpy(storage.get(), bytes_.get(), length_);
    bytes_ = std::move(storage);
    capacity_ = capacity;
}
