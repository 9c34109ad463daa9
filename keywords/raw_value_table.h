#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The distinct raw (still escaped) values of a log's parameters, each with how often it stood
// there. Values are counted as bytes: one reading of the log decodes equal bytes alike, so each
// is read as a phrase once, whatever its count. Adding a value seen before takes no memory.
// Not shared between threads: each has a table of its own, merged at the end.
class RawValueTable {
  public:
    // Throws std::bad_alloc when memory runs out; the table is then as before the call.
    void Add(std::string_view value, int64_t count = 1);
    // Makes room for `values` more values of `bytes` bytes in all, so that adding them
    // cannot fail. Throws std::bad_alloc when memory runs out.
    void Reserve(size_t values, size_t bytes);
    // Adds every value of `other`, with its count.
    void Merge(const RawValueTable& other);

    size_t Size() const { return size_; }
    // The bytes the table holds.
    size_t MemoryBytes() const { return bytes_.capacity() + slots_.capacity() * sizeof(Slot); }

    // Calls visit(std::string_view value, int64_t count) for each distinct value.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        ForEachOfPart(0, 1, visit);
    }
    // The same for part `part` of `parts` (0 <= part < parts): together they visit each once.
    template <typename Visit>
    void ForEachOfPart(size_t part, size_t parts, Visit&& visit) const {
        const size_t end = slots_.size() * (part + 1) / parts;
        for (size_t k = slots_.size() * part / parts; k < end; ++k)
            if (slots_[k].count != 0) visit(ValueOf(slots_[k]), slots_[k].count);
    }

  private:
    // A value's place in bytes_, and its count (0: the slot is empty).
    struct Slot {
        uint64_t hash;
        size_t offset;
        size_t length;
        int64_t count;
    };

    static uint64_t Hash(std::string_view value);
    std::string_view ValueOf(const Slot& slot) const {
        return std::string_view(bytes_.data() + slot.offset, slot.length);
    }
    void Rehash(size_t slots);

    std::vector<Slot> slots_;  // open addressing, linear probing; a power of two in size
    std::string bytes_;        // the values, one after the other
    size_t size_ = 0;
};
