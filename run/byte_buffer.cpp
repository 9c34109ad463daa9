#include "run/byte_buffer.h"

#include <cstring>
#include <new>

bool ByteBuffer::Reserve(size_t capacity) {
    if (capacity <= capacity_ && bytes_) return true;
    if (capacity > kMaxSize) return false;
    const size_t grown = capacity < 2 * capacity_ ? 2 * capacity_ : capacity;
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[grown]);
    if (!bytes) return false;
    if (length_ > 0) std::memcpy(bytes.get(), bytes_.get(), length_);
    bytes_ = std::move(bytes);
    capacity_ = grown;
    return true;
}
