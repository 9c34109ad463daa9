#pragma once

#include <cstddef>
#include <memory>
#include <new>

#include "platform/system/large_pages.h"

// The allocator of the report's tables, which hold every distinct value of a log: the storage
// of one that has grown to megabytes comes in large pages (see AllocateLargePages), the rest
// as std::allocator gives it.
template <typename T>
struct TableAllocator {
    using value_type = T;

    TableAllocator() = default;
    template <typename U>
    TableAllocator(const TableAllocator<U>&) {}  // NOLINT: converts as containers need

    T* allocate(size_t n) {
        if (!IsLarge(n)) return std::allocator<T>().allocate(n);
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

    template <typename U>
    bool operator==(const TableAllocator<U>&) const {
        return true;
    }
    template <typename U>
    bool operator!=(const TableAllocator<U>&) const {
        return false;
    }
};
