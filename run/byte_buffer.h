#pragma once

#include <cstddef>
#include <memory>

// Lets go of a buffer's storage: an array of its own, or a piece of a block shared with other
// buffers, which the piece keeps alive until the last of them lets go.
struct ByteStorageRelease {
    std::shared_ptr<void> block;  // the block the piece is carved from; none for an own array

    void operator()(unsigned char* bytes) const {
        if (!block) delete[] bytes;
    }
};
using ByteStorage = std::unique_ptr<unsigned char[], ByteStorageRelease>;

// Bytes in a buffer that grows on demand, to a power of two, so that growing piece by piece
// stays linear. Memory runs out as a false result, never as an exception.
class ByteBuffer {
  public:
    // Makes room for `capacity` bytes, keeping those held. False when memory runs out; the
    // buffer is then as it was.
    bool Reserve(size_t capacity);
    // Makes room for n more bytes after those held.
    bool ReserveMore(size_t n) { return n <= kMaxSize - length_ && Reserve(length_ + n); }
    // Takes `storage` of `capacity` bytes in place of its own when that is larger, keeping the
    // bytes held; otherwise lets it go. The storage is freed like the buffer's own.
    void Adopt(ByteStorage storage, size_t capacity);

    // The capacity that Reserve(capacity) gives a new buffer.
    static size_t GrownCapacity(size_t capacity);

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

    ByteStorage bytes_;
    size_t capacity_ = 0;
    size_t length_ = 0;
};
