#include "keywords/counted_strings.h"

#include <cstring>

namespace {

constexpr size_t kFirstSlots = 1024;
constexpr uint64_t kMix = 0x9E3779B97F4A7C15ULL;
constexpr uint64_t kFinalMix = 0xBF58476D1CE4E5B9ULL;
constexpr int kFinalShift = 31;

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
    std::memcpy(&tail, p, left);
    h = Mixed(h, tail);
    h *= kFinalMix;
    return h ^ (h >> kFinalShift);
}

void CountedStrings::Add(std::string_view text, int64_t count) {
    Reserve(1, text.size());
    const uint64_t hash = Hash(text);
    const size_t mask = slots_.size() - 1;
    for (size_t k = hash & mask;; k = (k + 1) & mask) {
        Slot& slot = slots_[k];
        if (slot.count == 0) {
            const size_t offset = bytes_.size();
            bytes_.append(text.data(), text.size());
            slot = Slot{hash, offset, text.size(), count};
            ++size_;
            return;
        }
        if (slot.hash == hash && ValueOf(slot) == text) {
            slot.count += count;
            return;
        }
    }
}

int64_t CountedStrings::CountOf(std::string_view text) const {
    if (size_ == 0) return 0;
    const uint64_t hash = Hash(text);
    const size_t mask = slots_.size() - 1;
    for (size_t k = hash & mask;; k = (k + 1) & mask) {
        const Slot& slot = slots_[k];
        if (slot.count == 0) return 0;
        if (slot.hash == hash && ValueOf(slot) == text) return slot.count;
    }
}

void CountedStrings::Reserve(size_t strings, size_t bytes) {
    // Grown when more than half full, so that a search probes few slots.
    size_t slots = slots_.empty() ? kFirstSlots : slots_.size();
    while ((size_ + strings) * 2 > slots) slots *= 2;
    if (slots != slots_.size()) Rehash(slots);
    if (bytes_.capacity() - bytes_.size() < bytes) bytes_.reserve(bytes_.size() + bytes);
}

void CountedStrings::Merge(const CountedStrings& other) {
    Reserve(other.size_, other.bytes_.size());
    other.ForEach([this](std::string_view text, int64_t count) { Add(text, count); });
}

void CountedStrings::Rehash(size_t slots) {
    std::vector<Slot> grown(slots, Slot{0, 0, 0, 0});
    const size_t mask = grown.size() - 1;
    for (const Slot& slot : slots_) {
        if (slot.count == 0) continue;
        size_t k = slot.hash & mask;
        while (grown[k].count != 0) k = (k + 1) & mask;
        grown[k] = slot;
    }
    slots_.swap(grown);
}
