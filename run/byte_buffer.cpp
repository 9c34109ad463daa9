#include "run/byte_buffer.h"

#include <cstring>
#include <new>
#include <utility>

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
    ByteStorage bytes(new (std::nothrow) unsigned char[grown]);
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
