#pragma once

#include <cstddef>

// Memory for tables that grow to megabytes, in the system's large pages (2 MiB) where it gives
// them: touching a fresh page costs a fault each, and a large page is one fault where small ones
// are hundreds. Blocks of kLargePageBytes and more are worth it; a block takes whole large pages.
constexpr size_t kLargePageBytes = size_t{1} << 21;

// AddressSanitizer checks the bounds of the heap it hands out, not of blocks mapped apart: in
// its builds the callers keep to the heap, so that every buffer stays checked.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLargePagesWanted = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLargePagesWanted = false;
#else
constexpr bool kLargePagesWanted = true;
#endif
#else
constexpr bool kLargePagesWanted = true;
#endif

// A block of at least `bytes` bytes, aligned to a large page, or nullptr when the system has no
// memory for it. Its pages are small ones where the system gives no large ones.
void* AllocateLargePages(size_t bytes);
// Gives back a block of AllocateLargePages(bytes).
void FreeLargePages(void* block, size_t bytes);

// Makes the whole pages within [block, block + bytes) present at once (the system fills them in
// one call, at about a third of what a fault for each page costs on first touch); where the
// system cannot, they fault on first touch as before. For tables that grow by doubling below
// kLargePageBytes, where each new block would otherwise fault page by page.
void PrefaultPages(void* block, size_t bytes);
