#pragma once

#include <cstddef>
#include <memory>
#include <new>

#include "platform/system/large_pages.h"

// The allocator of the report's tables, which hold every distinct value of a log: the storage
// of one that has grown to megabytes comes in large pages (see AllocateLargePages), the rest as
// std::allocator gives it, its pages made present at once from 64 KiB (each doubling is a fresh
// block, and a fault for each of its pages costs more than filling them in one call).
template <typename T>
struct TableAllocator {
    static constexpr size_t kPrefaultedBytes = size_t{64} << 10;

    using value_type = T;

    TableAllocator() = default;
    template <typename U>
    TableAllocator(const TableAllocator<U>&) {}  // NOLINT: converts as containers need

    T* allocate(size_t n) {
        if (!IsLarge(n)) {
            T* const block = std::allocator<T>().allocate(n);
            if (IsPrefaulted(n)) PrefaultPages(block, n * sizeof(T));
            return block;
        }
        void* const block = AllocateLargePages(n * sizeof(T));
        if (block == nullptr) throw std::bad_alloc();
        return static_cast<T*>(block);
    }

    void deallocate(T* block, size_t n) {
        if (!IsLarge(n)) {
            std::allocator<T>().deallocate(block, n);
            return;
        }
        FreeLargePages(block, n * sizeof(T));
    }

    // Half a large page and more: at most half of what the block takes is left unused.
    static bool IsLarge(size_t n) {
        return kLargePagesWanted && n >= kLargePageBytes / 2 / sizeof(T);
    }

    // From 64 KiB up to a large block: a system call is little beside sixteen faults and more.
    static bool IsPrefaulted(size_t n) {
        return kLargePagesWanted && !IsLarge(n) && n >= kPrefaultedBytes / sizeof(T);
    }

    template <typename U>
    bool operator==(const TableAllocator<U>&) const {
        return true;
    }
    template <typename U>
    bool operator!=(const TableAllocator<U>&) const {
        return false;
    }
};
