#include "decode/stop_search.h"

#include <initializer_list>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

using Search = const unsigned char* (*)(const unsigned char*, const unsigned char*, unsigned char*,
                                        const StopBytes&);

bool IsStop(unsigned char c, const StopBytes& stops) {
    return c == stops.bytes[0] || c == stops.bytes[1] || c == stops.bytes[2] || c == stops.bytes[3];
}

const unsigned char* CopyScalar(const unsigned char* from, const unsigned char* end,
                                unsigned char* out, const StopBytes& stops) {
    for (; from != end && !IsStop(*from, stops); ++from) *out++ = *from;
    return from;
}

#if defined(__x86_64__)

constexpr long kSse2Width = 16;
constexpr long kAvx2Width = 32;

// SSE2 is in every x86-64 processor: the baseline. The last bytes, fewer than a vector, are
// taken one by one (they are the end of a chunk or of a single record).
const unsigned char* CopySse2(const unsigned char* from, const unsigned char* end,
                              unsigned char* out, const StopBytes& stops) {
    const __m128i s0 = _mm_set1_epi8(static_cast<char>(stops.bytes[0]));
    const __m128i s1 = _mm_set1_epi8(static_cast<char>(stops.bytes[1]));
    const __m128i s2 = _mm_set1_epi8(static_cast<char>(stops.bytes[2]));
    const __m128i s3 = _mm_set1_epi8(static_cast<char>(stops.bytes[3]));
    for (; end - from >= kSse2Width; from += kSse2Width, out += kSse2Width) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, s0), _mm_cmpeq_epi8(v, s1)),
                         _mm_or_si128(_mm_cmpeq_epi8(v, s2), _mm_cmpeq_epi8(v, s3)));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0) return from + __builtin_ctz(static_cast<unsigned>(mask));
    }
    return CopyScalar(from, end, out, stops);
}

[[gnu::target("avx2")]] const unsigned char* CopyAvx2(const unsigned char* from,
                                                      const unsigned char* end, unsigned char* out,
                                                      const StopBytes& stops) {
    const __m256i s0 = _mm256_set1_epi8(static_cast<char>(stops.bytes[0]));
    const __m256i s1 = _mm256_set1_epi8(static_cast<char>(stops.bytes[1]));
    const __m256i s2 = _mm256_set1_epi8(static_cast<char>(stops.bytes[2]));
    const __m256i s3 = _mm256_set1_epi8(static_cast<char>(stops.bytes[3]));
    for (; end - from >= kAvx2Width; from += kAvx2Width, out += kAvx2Width) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
        const __m256i hits =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, s0), _mm256_cmpeq_epi8(v, s1)),
                            _mm256_or_si256(_mm256_cmpeq_epi8(v, s2), _mm256_cmpeq_epi8(v, s3)));
        const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(hits));
        if (mask != 0) return from + __builtin_ctz(mask);
    }
    return CopySse2(from, end, out, stops);
}

Search SearchFor(StopSearch search) {
    switch (search) {
        case StopSearch::kScalar:
            return CopyScalar;
        case StopSearch::kSse2:
            return CopySse2;
        case StopSearch::kAvx2:
            return CopyAvx2;
    }
    return CopyScalar;
}

bool Has(StopSearch search) {
    return search != StopSearch::kAvx2 || __builtin_cpu_supports("avx2");
}

#else

Search SearchFor(StopSearch) { return CopyScalar; }
bool Has(StopSearch search) { return search == StopSearch::kScalar; }

#endif

Search Fastest() {
    for (StopSearch search : {StopSearch::kAvx2, StopSearch::kSse2})
        if (Has(search)) return SearchFor(search);
    return CopyScalar;
}

}  // namespace

const unsigned char* CopyUntilStop(const unsigned char* from, const unsigned char* end,
                                   unsigned char* out, const StopBytes& stops) {
    // The processor does not change while the program runs: asked once.
    static const Search search = Fastest();
    return search(from, end, out, stops);
}

bool HasStopSearch(StopSearch search) { return Has(search); }

const unsigned char* CopyUntilStopWith(StopSearch search, const unsigned char* from,
                                       const unsigned char* end, unsigned char* out,
                                       const StopBytes& stops) {
    return SearchFor(Has(search) ? search : StopSearch::kScalar)(from, end, out, stops);
}
