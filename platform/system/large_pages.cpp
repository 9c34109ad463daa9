#include "platform/system/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

size_t WholeLargePages(size_t bytes) {
    return (bytes + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
}

}  // namespace

void* AllocateLargePages(size_t bytes) {
    const size_t size = WholeLargePages(bytes);
    if (size < bytes || size > SIZE_MAX - kLargePageBytes) return nullptr;  // too large
    // One large page more than asked, so that an aligned block lies within; the rest is let go.
    void* const mapped = mmap(nullptr, size + kLargePageBytes, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
    if (aligned != start) munmap(mapped, aligned - start);
    const uintptr_t end = start + size + kLargePageBytes;
    if (end != aligned + size)
        munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
    auto* const block = reinterpret_cast<void*>(aligned);
    // Only a request: without large pages the block is made of small ones.
    madvise(block, size, MADV_HUGEPAGE);
    return block;
}

void FreeLargePages(void* block, size_t bytes) {
    if (block != nullptr) munmap(block, WholeLargePages(bytes));
}

void PrefaultPages(void* block, size_t bytes) {
    constexpr uintptr_t kPage = 4096;
    const auto start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t first = (start + kPage - 1) / kPage * kPage;
    const uintptr_t end = (start + bytes) / kPage * kPage;
#ifdef MADV_POPULATE_WRITE
    // Only a request: older systems refuse it.
    if (first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#endif
}
