#include "run/byte_buffer.h"

#include <cstring>
#include <new>

bool ByteBuffer::Reserve(size_t capacity) {
    if (capacity <= capacity_ && bytes_) return true;
    if (capacity > kMaxSize) return false;
    // A power of two: growing piece by piece doubles, and a buffer reused for texts of nearly
    // the same length keeps its storage, whose pages are already faulted in.
    size_t grown = kMinCapacity;
    while (grown < capacity) grown *= 2;
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[grown]);
    if (!bytes) return false;
    if (length_ > 0) std::memcpy(bytes.get(), bytes_.get(), length_);
    bytes_ = std::move(bytes);
    capacity_ = grown;
    return true;
}
