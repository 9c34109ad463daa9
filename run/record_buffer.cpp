/*
 * Holds one record in a zero-filled allocation sized to the longest record so far plus a fixed
 * margin; Append grows it by doubling and drops NULs, and Clear rezeroes only the bytes used.
 */
#include "run/record_buffer.h"

#include <cstdint>
#include <cstring>
#include <new>

RecordBuffer::RecordBuffer(size_t initialCapacity, size_t margin) : margin_(margin) {
    Reserve(initialCapacity);
}

bool RecordBuffer::Reserve(size_t capacity) {
    if (capacity <= capacity_ && bytes_) return true;
    // Grows by doubling from the current capacity, or from the request when there is none:
    // capacity 100 asked for 300 becomes 400.
    size_t grown = capacity_ > 0 ? capacity_ : capacity;
    while (grown < capacity) grown = grown > SIZE_MAX / 2 ? capacity : grown * 2;
    if (grown > SIZE_MAX - margin_) return false;
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[grown + margin_]());
    if (!bytes) return false;
    if (length_ > 0) std::memcpy(bytes.get(), bytes_.get(), length_);
    bytes_ = std::move(bytes);
    capacity_ = grown;
    return true;
}

bool RecordBuffer::Append(const char* bytes, size_t n) {
    if (n > SIZE_MAX - length_ || !Reserve(length_ + n)) return false;
    unsigned char* to = bytes_.get() + length_;
    std::memcpy(to, bytes, n);
    if (std::memchr(to, 0, n) == nullptr) {
        length_ += n;
        return true;
    }
    for (size_t k = 0; k < n; ++k)
        if (to[k] != 0) bytes_[length_++] = to[k];
    // Zeroes the bytes that the dropped NULs left behind.
    std::memset(bytes_.get() + length_, 0, static_cast<size_t>(to + n - (bytes_.get() + length_)));
    return true;
}

void RecordBuffer::Clear() {
    if (bytes_) std::memset(bytes_.get(), 0, length_);
    length_ = 0;
}
