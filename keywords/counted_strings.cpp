#include "keywords/counted_strings.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

constexpr size_t kFirstSlots = 1024;
// The table of hashes is grown past kFilledPart / kFullPart full.
constexpr size_t kFilledPart = 3;
constexpr size_t kFullPart = 4;
// A slot names its entry in 32 bits.
constexpr size_t kMostStrings = UINT32_MAX - 1;
constexpr int kTagShift = 32;
constexpr uint64_t kMix = 0x9E3779B97F4A7C15ULL;
constexpr uint64_t kFinalMix = 0xBF58476D1CE4E5B9ULL;
constexpr int kFinalShift = 31;
// How many strings ahead AddAll fetches a string's slot, entry and bytes.
constexpr size_t kSlotsAhead = 12;
constexpr size_t kEntriesAhead = 6;
constexpr size_t kBytesAhead = 3;

uint64_t Mixed(uint64_t h, uint64_t word) {
    h ^= word;
    h *= kMix;
    return h ^ (h >> kFinalShift);
}

}  // namespace

// Eight bytes at a time: strings are short, and hashing them must cost less than finding them.
uint64_t CountedStrings::Hash(std::string_view text) {
    uint64_t h = text.size() * kFinalMix;
    const char* p = text.data();
    size_t left = text.size();
    for (; left >= sizeof(uint64_t); left -= sizeof(uint64_t), p += sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, p, sizeof word);
        h = Mixed(h, word);
    }
    uint64_t tail = 0;
    if (left != 0 && text.size() >= sizeof tail) {
        // The last eight bytes, those already mixed shifted out: one load, not a call to copy
        // a few bytes.
        std::memcpy(&tail, p + left - sizeof tail, sizeof tail);
        tail >>= CHAR_BIT * (sizeof tail - left);
    } else {
        std::memcpy(&tail, p, left);
    }
    h = Mixed(h, tail);
    h *= kFinalMix;
    return h ^ (h >> kFinalShift);
}

size_t CountedStrings::PlaceOf(std::string_view text, uint64_t hash) const {
    const size_t mask = slots_.size() - 1;
    const auto tag = static_cast<uint32_t>(hash >> kTagShift);
    for (size_t k = hash & mask;; k = (k + 1) & mask) {
        const Slot& slot = slots_[k];
        if (slot.entry == 0) return k;
        if (slot.hashTag == tag && TextOf(entries_[slot.entry - 1]) == text) return k;
    }
}

void CountedStrings::Add(std::string_view text, int64_t count) {
    Reserve(1, text.size());
    AddHashed(text, Hash(text), count);
}

template <typename TextAt, typename HashAt, typename CountAt>
void CountedStrings::AddAhead(size_t n, TextAt&& text, HashAt&& hash, CountAt&& count) {
    // A look-up waits for its slot, then its entry, then its bytes, each most often far from the
    // last: each is fetched for a string a few places ahead while this one is added.
    const size_t mask = slots_.size() - 1;
    const auto slotOf = [&](size_t k) -> const Slot& { return slots_[hash(k) & mask]; };
    for (size_t k = 0; k < n; ++k) {
        if (k + kSlotsAhead < n) __builtin_prefetch(&slotOf(k + kSlotsAhead));
        if (k + kEntriesAhead < n && slotOf(k + kEntriesAhead).entry != 0)
            __builtin_prefetch(&entries_[slotOf(k + kEntriesAhead).entry - 1]);
        if (k + kBytesAhead < n && slotOf(k + kBytesAhead).entry != 0)
            __builtin_prefetch(bytes_.data() + entries_[slotOf(k + kBytesAhead).entry - 1].offset);
        AddHashed(text(k), hash(k), count(k));
    }
}

void CountedStrings::AddAll(const std::vector<std::string_view>& texts) {
    hashes_.resize(texts.size());
    for (size_t k = 0; k < texts.size(); ++k) hashes_[k] = Hash(texts[k]);
    AddAhead(
        texts.size(), [&](size_t k) { return texts[k]; }, [&](size_t k) { return hashes_[k]; },
        [](size_t) { return int64_t{1}; });
}

void CountedStrings::AddAll(const std::vector<std::string_view>& texts,
                            const std::vector<int64_t>& counts) {
    hashes_.resize(texts.size());
    for (size_t k = 0; k < texts.size(); ++k) hashes_[k] = Hash(texts[k]);
    AddAhead(
        texts.size(), [&](size_t k) { return texts[k]; }, [&](size_t k) { return hashes_[k]; },
        [&](size_t k) { return counts[k]; });
}

void CountedStrings::AddHashed(std::string_view text, uint64_t hash, int64_t count) {
    Slot* const slot = &slots_[PlaceOf(text, hash)];
    if (slot->entry != 0) {
        entries_[slot->entry - 1].count += count;
        return;
    }
    entries_.push_back(Entry{hash, bytes_.size(), text.size(), count});
    bytes_.append(text.data(), text.size());
    *slot = Slot{static_cast<uint32_t>(hash >> kTagShift), static_cast<uint32_t>(entries_.size())};
}

int64_t CountedStrings::CountOf(std::string_view text) const {
    if (entries_.empty()) return 0;
    const Slot& slot = slots_[PlaceOf(text, Hash(text))];
    return slot.entry == 0 ? 0 : entries_[slot.entry - 1].count;
}

void CountedStrings::Reserve(size_t strings, size_t bytes) {
    const size_t size = entries_.size();
    if (strings > kMostStrings - size) throw std::bad_alloc();
    // Grown when more than three quarters full: a search still probes few slots, most often in
    // one cache line, and the table takes less memory and cache than at half full.
    size_t slots = slots_.empty() ? kFirstSlots : slots_.size();
    while ((size + strings) * kFullPart > slots * kFilledPart) slots *= 2;
    if (slots != slots_.size()) Rehash(slots);
    if (entries_.capacity() - size < strings) entries_.reserve(std::max(size + strings, size * 2));
    if (bytes_.capacity() - bytes_.size() < bytes) bytes_.reserve(bytes_.size() + bytes);
}

void CountedStrings::Merge(const CountedStrings& other) {
    Reserve(other.Size(), other.bytes_.size());
    const Table<Entry>& theirs = other.entries_;
    AddAhead(
        theirs.size(), [&](size_t k) { return other.TextOf(theirs[k]); },
        [&](size_t k) { return theirs[k].hash; }, [&](size_t k) { return theirs[k].count; });
}

void CountedStrings::Rehash(size_t slots) {
    Table<Slot> grown(slots, Slot{0, 0});
    const size_t mask = grown.size() - 1;
    for (size_t k = 0; k < entries_.size(); ++k) {
        const uint64_t hash = entries_[k].hash;
        size_t place = hash & mask;
        while (grown[place].entry != 0) place = (place + 1) & mask;
        grown[place] = Slot{static_cast<uint32_t>(hash >> kTagShift), static_cast<uint32_t>(k + 1)};
    }
    slots_.swap(grown);
}
