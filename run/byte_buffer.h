#pragma once

#include <cstddef>
#include <memory>

// Bytes in a buffer that grows on demand, to a power of two, so that growing piece by piece
// stays linear. Memory runs out as a false result, never as an exception.
class ByteBuffer {
  public:
    // Makes room for `capacity` bytes, keeping those held. False when memory runs out; the
    // buffer is then as it was.
    bool Reserve(size_t capacity);
    // Makes room for n more bytes after those held.
    bool ReserveMore(size_t n) { return n <= kMaxSize - length_ && Reserve(length_ + n); }

    unsigned char* Data() { return bytes_.get(); }
    const unsigned char* Data() const { return bytes_.get(); }
    unsigned char* End() { return bytes_.get() + length_; }
    size_t Length() const { return length_; }
    size_t Capacity() const { return capacity_; }
    // Says how many bytes the buffer holds, after a caller wrote them in place.
    void SetLength(size_t length) { length_ = length; }
    void Clear() { length_ = 0; }

  private:
    static constexpr size_t kMaxSize = static_cast<size_t>(-1) / 2;
    static constexpr size_t kMinCapacity = 64;

    std::unique_ptr<unsigned char[]> bytes_;
    size_t capacity_ = 0;
    size_t length_ = 0;
};
