#pragma once

#include <cstddef>
#include <memory>

// A record's bytes followed by a margin of zero bytes that the decoder may look at past the
// record's end. It grows to hold the longest record of the run, so memory follows the longest
// line, not the log; between records only the bytes the last one used are zeroed again.
class RecordBuffer {
  public:
    RecordBuffer(size_t initialCapacity, size_t margin);

    // Makes room for `capacity` bytes before the margin, keeping what is held. False when
    // memory runs out; the buffer is then as it was.
    bool Reserve(size_t capacity);
    // Appends n bytes without their NULs (a NUL would end the record for the decoder). False
    // when memory runs out.
    bool Append(const char* bytes, size_t n);
    // Says how many bytes someone wrote into Data() directly (at most Capacity()).
    void SetLength(size_t length) { length_ = length; }
    // Forgets the record: every byte is zero again.
    void Clear();

    bool IsAllocated() const { return bytes_ != nullptr; }
    unsigned char* Data() { return bytes_.get(); }
    const unsigned char* Data() const { return bytes_.get(); }
    size_t Length() const { return length_; }
    size_t Capacity() const { return capacity_; }

  private:
    std::unique_ptr<unsigned char[]> bytes_;
    size_t capacity_ = 0;
    size_t length_ = 0;
    size_t margin_;
};
