#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keywords/table_allocator.h"

// Distinct byte strings, each with a count: the raw (still escaped) values of a log's
// parameters, and the phrases they are read as. The strings are kept one after the other in one
// buffer, found through a table of their hashes: adding one seen before takes no memory, and
// none takes an allocation of its own. Not shared between threads.
class CountedStrings {
  public:
    // Throws std::bad_alloc when memory runs out; the table is then as before the call.
    void Add(std::string_view text, int64_t count = 1);
    // Adds each of `texts` once, as Add does, after Reserve has made room for them all; the
    // table's memory is fetched a few strings ahead. Throws std::bad_alloc, before adding any,
    // when memory runs out.
    void AddAll(const std::vector<std::string_view>& texts);
    // The same, each of `texts` with the count of the same place in `counts`.
    void AddAll(const std::vector<std::string_view>& texts, const std::vector<int64_t>& counts);
    // Makes room for `strings` more strings of `bytes` bytes in all, so that adding them
    // cannot fail. Throws std::bad_alloc when memory runs out.
    void Reserve(size_t strings, size_t bytes);
    // Adds every string of `other`, with its count; its hashes are not computed again.
    void Merge(const CountedStrings& other);

    // The count of `text`, 0 when it was never added.
    int64_t CountOf(std::string_view text) const;
    size_t Size() const { return entries_.size(); }

    // Calls visit(std::string_view text, int64_t count) for each distinct string, in the order
    // they were first added.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        ForEachOfPart(0, 1, visit);
    }
    // The same for part `part` of `parts` (0 <= part < parts): together they visit each once.
    template <typename Visit>
    void ForEachOfPart(size_t part, size_t parts, Visit&& visit) const {
        const size_t end = entries_.size() * (part + 1) / parts;
        for (size_t k = entries_.size() * part / parts; k < end; ++k)
            visit(TextOf(entries_[k]), entries_[k].count);
    }

  private:
    // A string's place in bytes_, and its count.
    struct Entry {
        uint64_t hash;
        size_t offset;
        size_t length;
        int64_t count;
    };
    // A place in the table of hashes: part of the string's hash, and 1 + its entry's index
    // (0: the place is empty). Small, so that the table costs little to grow and to search.
    struct Slot {
        uint32_t hashTag;
        uint32_t entry;
    };

    static uint64_t Hash(std::string_view text);
    std::string_view TextOf(const Entry& entry) const {
        return std::string_view(bytes_.data() + entry.offset, entry.length);
    }
    // The place of the slot that holds `text`, or of the empty one where it would go.
    size_t PlaceOf(std::string_view text, uint64_t hash) const;
    void Rehash(size_t slots);
    // Add with the hash known and room made.
    void AddHashed(std::string_view text, uint64_t hash, int64_t count);
    // AddHashed for strings 0 to n - 1 (text(k), hash(k), count(k)), room made, each string's
    // slot, entry and bytes fetched a few strings ahead.
    template <typename TextAt, typename HashAt, typename CountAt>
    void AddAhead(size_t n, TextAt&& text, HashAt&& hash, CountAt&& count);

    template <typename T>
    using Table = std::vector<T, TableAllocator<T>>;

    Table<Slot> slots_;  // open addressing, linear probing; a power of two in size
    Table<Entry> entries_;
    // the strings, one after the other
    std::basic_string<char, std::char_traits<char>, TableAllocator<char>> bytes_;
    std::vector<uint64_t> hashes_;  // AddAll's, kept for the next call
};
