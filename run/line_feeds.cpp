/*
 * Counts LF bytes in a range. On x86-64 it first counts whole 32-byte AVX2 vectors when the CPU
 * has AVX2, then whole 16-byte SSE2 vectors of what is left, and std::count takes the last bytes.
 * Each vector counter moves the shared start pointer past what it counted, so each stage begins
 * where the one before stopped and no byte is counted twice.
 */
#include "run/line_feeds.h"

#include <algorithm>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr unsigned char kLf = '\n';

#if defined(__x86_64__)
constexpr size_t kSse2Width = 16;
constexpr size_t kAvx2Width = 32;
// A byte lane counts up to 255 before the lanes are summed.
constexpr size_t kVectorsPerSum = 255;

// Counts whole vectors from *from on, and moves *from past them.
size_t CountSse2(const unsigned char** from, const unsigned char* to) {
    const __m128i lineFeed = _mm_set1_epi8(static_cast<char>(kLf));
    const __m128i zero = _mm_setzero_si128();
    size_t count = 0;
    const unsigned char* p = *from;
    while (static_cast<size_t>(to - p) >= kSse2Width) {
        // Batches of at most 255 vectors keep every byte lane at or below 255; 10000 bytes, for
        // example, are 625 vectors, taken as 255, 255 and 115.
        const size_t vectors = std::min(static_cast<size_t>(to - p) / kSse2Width, kVectorsPerSum);
        __m128i lanes = zero;
        for (size_t k = 0; k < vectors; ++k, p += kSse2Width) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, lineFeed));  // a match is -1
        }
        // The sum of absolute differences against zero adds each group of eight lanes into a
        // 64-bit half; index 4 reads the low 16 bits of the high half, enough for its most, 8 ×
        // 255 = 2040.
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        count += static_cast<size_t>(_mm_cvtsi128_si64(sums)) +
                 static_cast<size_t>(_mm_extract_epi16(sums, 4));
    }
    *from = p;
    return count;
}

[[gnu::target("avx2")]] size_t CountAvx2(const unsigned char** from, const unsigned char* to) {
    const __m256i lineFeed = _mm256_set1_epi8(static_cast<char>(kLf));
    const __m256i zero = _mm256_setzero_si256();
    size_t count = 0;
    const unsigned char* p = *from;
    while (static_cast<size_t>(to - p) >= kAvx2Width) {
        const size_t vectors = std::min(static_cast<size_t>(to - p) / kAvx2Width, kVectorsPerSum);
        __m256i lanes = zero;
        for (size_t k = 0; k < vectors; ++k, p += kAvx2Width) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(v, lineFeed));
        }
        const __m256i sums = _mm256_sad_epu8(lanes, zero);
        // The four 64-bit sums are folded into two by adding the register's 128-bit halves.
        const __m128i half =
            _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
        count += static_cast<size_t>(_mm_cvtsi128_si64(half)) +
                 static_cast<size_t>(_mm_extract_epi64(half, 1));
    }
    *from = p;
    return count;
}
#endif

}  // namespace

size_t CountLineFeeds(const unsigned char* from, const unsigned char* to) {
    size_t count = 0;
#if defined(__x86_64__)
    // Checked at run time, so the AVX2 code runs only where the CPU has it; fewer than 32 bytes
    // are then left, at most one SSE2 vector.
    if (__builtin_cpu_supports("avx2")) count += CountAvx2(&from, to);
    count += CountSse2(&from, to);
#endif
    // The tail under one vector, and the whole range on other machines.
    return count + static_cast<size_t>(std::count(from, to, kLf));
}
