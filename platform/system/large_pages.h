#pragma once

#include <cstddef>

// Memory for tables that grow to megabytes, in the system's large pages (2 MiB) where it gives
// them: touching a fresh page costs a fault each, and a large page is one fault where small ones
// are hundreds. Blocks of kLargePageBytes and more are worth it; a block takes whole large pages.
constexpr size_t kLargePageBytes = size_t{1} << 21;

// A block of at least `bytes` bytes, aligned to a large page, or nullptr when the system has no
// memory for it. Its pages are small ones where the system gives no large ones.
void* AllocateLargePages(size_t bytes);
// Gives back a block of AllocateLargePages(bytes).
void FreeLargePages(void* block, size_t bytes);
