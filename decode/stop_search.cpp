/*
 * Finds the first stop byte in a range, optionally copying what it passes, with scalar, SSE2 and
 * AVX2 searches. Each search is built twice, with and without the high bytes as stops. The fastest
 * search is chosen during static initialisation and stored in function-pointer tables indexed by
 * highBytes, so FindStop, CopyUntilStop and CopySearchFor only index and call. A wider search
 * hands its tail to the next narrower one: AVX2 to SSE2, and SSE2 to scalar. The *With entries
 * build a pointer on each call from a requested way, falling back to scalar when the processor
 * lacks that way.
 */
#include "decode/stop_search.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// A search, copying what it passes to out when kCopy (out is unused otherwise). Each search is
// made twice, with and without the high bytes, so that the usual one tests nothing more.
template <bool kCopy>
using Search = const unsigned char* (*)(const unsigned char*, const unsigned char*, unsigned char*,
                                        const StopBytes&);

// Bytes at or above this have the top bit set; with kHigh every one of them is a stop.
constexpr unsigned char kFirstHighByte = 0x80;

// Four equality tests cover a smaller set because StopBytes fills its slots by repeating a byte;
// kHigh is a compile-time constant, so its test disappears when false.
template <bool kHigh>
bool IsStop(unsigned char c, const StopBytes& stops) {
    return c == stops.bytes[0] || c == stops.bytes[1] || c == stops.bytes[2] ||
           c == stops.bytes[3] || (kHigh && c >= kFirstHighByte);
}

// Stops at end or at the first stop byte, copying each passed byte when kCopy, and returns the
// stop's address or end.
template <bool kCopy, bool kHigh>
const unsigned char* SearchScalar(const unsigned char* from, const unsigned char* end,
                                  unsigned char* out, const StopBytes& stops) {
    for (; from != end && !IsStop<kHigh>(*from, stops); ++from)
        if constexpr (kCopy) *out++ = *from;
    return from;
}

#if defined(__x86_64__)

// Vector widths in bytes; the loops below run only while a whole vector remains before end.
constexpr long kSse2Width = 16;
constexpr long kAvx2Width = 32;

// SSE2 is in every x86-64 processor: the baseline. The last bytes, fewer than a vector, are
// taken one by one (they are the end of a chunk or of a single record).
template <bool kCopy, bool kHigh>
const unsigned char* SearchSse2(const unsigned char* from, const unsigned char* end,
                                unsigned char* out, const StopBytes& stops) {
    const __m128i s0 = _mm_set1_epi8(static_cast<char>(stops.bytes[0]));
    const __m128i s1 = _mm_set1_epi8(static_cast<char>(stops.bytes[1]));
    const __m128i s2 = _mm_set1_epi8(static_cast<char>(stops.bytes[2]));
    const __m128i s3 = _mm_set1_epi8(static_cast<char>(stops.bytes[3]));
    // Each vector is stored to out before it is tested, so bytes after the stop within that vector
    // are copied too.
    for (; end - from >= kSse2Width; from += kSse2Width, out += kCopy ? kSse2Width : 0) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        if constexpr (kCopy) _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, s0), _mm_cmpeq_epi8(v, s1)),
                         _mm_or_si128(_mm_cmpeq_epi8(v, s2), _mm_cmpeq_epi8(v, s3)));
        // A high byte has its top bit set, which is what movemask gathers.
        const int mask = _mm_movemask_epi8(hits) | (kHigh ? _mm_movemask_epi8(v) : 0);
        // The lowest set bit marks the first matching byte: a mask of binary 100 puts the stop at
        // from + 2.
        if (mask != 0) return from + __builtin_ctz(static_cast<unsigned>(mask));
    }
    // Fewer than 16 bytes remain; the scalar search continues from the same from and out.
    return SearchScalar<kCopy, kHigh>(from, end, out, stops);
}

// With the low-nibble table a byte is a stop when it equals the table's entry for its low four
// bits; a byte 80-FF looks up a zero, which it never equals.
template <bool kCopy, bool kHigh>
[[gnu::target("avx2")]] const unsigned char* SearchAvx2ByTable(const unsigned char* from,
                                                               const unsigned char* end,
                                                               unsigned char* out,
                                                               const StopBytes& stops) {
    // The 16-byte table is copied into both 128-bit lanes because the byte shuffle looks up only
    // within its own lane.
    const __m256i table = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(stops.byLowNibble)));
    for (; end - from >= kAvx2Width; from += kAvx2Width, out += kCopy ? kAvx2Width : 0) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        if constexpr (kCopy) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
        // The shuffle yields table[v & 15], or zero when v's top bit is set; with stop 0x26 at
        // entry 6, byte 0x26 looks up 0x26 and matches, while 0x36 also looks up 0x26 and does
        // not.
        const __m256i hits = _mm256_cmpeq_epi8(v, _mm256_shuffle_epi8(table, v));
        const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(hits)) |
                          (kHigh ? static_cast<unsigned>(_mm256_movemask_epi8(v)) : 0U);
        if (mask != 0) return from + __builtin_ctz(mask);
    }
    // A tail under 32 bytes goes to SSE2, which may in turn finish in scalar.
    return SearchSse2<kCopy, kHigh>(from, end, out, stops);
}

template <bool kCopy, bool kHigh>
[[gnu::target("avx2")]] const unsigned char* SearchAvx2(const unsigned char* from,
                                                        const unsigned char* end,
                                                        unsigned char* out,
                                                        const StopBytes& stops) {
    // A set with a table takes the one-compare path; otherwise four broadcast comparisons are made
    // per vector.
    if (stops.hasLowNibbleTable) return SearchAvx2ByTable<kCopy, kHigh>(from, end, out, stops);
    const __m256i s0 = _mm256_set1_epi8(static_cast<char>(stops.bytes[0]));
    const __m256i s1 = _mm256_set1_epi8(static_cast<char>(stops.bytes[1]));
    const __m256i s2 = _mm256_set1_epi8(static_cast<char>(stops.bytes[2]));
    const __m256i s3 = _mm256_set1_epi8(static_cast<char>(stops.bytes[3]));
    for (; end - from >= kAvx2Width; from += kAvx2Width, out += kCopy ? kAvx2Width : 0) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        if constexpr (kCopy) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
        const __m256i hits =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, s0), _mm256_cmpeq_epi8(v, s1)),
                            _mm256_or_si256(_mm256_cmpeq_epi8(v, s2), _mm256_cmpeq_epi8(v, s3)));
        const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(hits)) |
                          (kHigh ? static_cast<unsigned>(_mm256_movemask_epi8(v)) : 0U);
        if (mask != 0) return from + __builtin_ctz(mask);
    }
    return SearchSse2<kCopy, kHigh>(from, end, out, stops);
}

// Maps a requested way to its instantiation; the return after the switch covers values outside the
// enum.
template <bool kCopy, bool kHigh>
Search<kCopy> SearchFor(StopSearch search) {
    switch (search) {
        case StopSearch::kScalar:
            return SearchScalar<kCopy, kHigh>;
        case StopSearch::kSse2:
            return SearchSse2<kCopy, kHigh>;
        case StopSearch::kAvx2:
            return SearchAvx2<kCopy, kHigh>;
    }
    return SearchScalar<kCopy, kHigh>;
}

// On x86-64, kScalar and kSse2 always count as present, and only AVX2 is checked at run time.
bool Has(StopSearch search) {
    __builtin_cpu_init();  // the searches below are chosen while the program loads
    return search != StopSearch::kAvx2 || __builtin_cpu_supports("avx2");
}

// The fastest search for sets with the low-nibble table, which only AVX2 has a way for.
template <bool kCopy, bool kHigh>
Search<kCopy> FastestByTable() {
    // Without AVX2 the table is not used, and SSE2 compares against the four bytes instead.
    if (Has(StopSearch::kAvx2)) return SearchAvx2ByTable<kCopy, kHigh>;
    return SearchSse2<kCopy, kHigh>;
}

#else

// Without x86-64, every way maps to the scalar search, and only kScalar counts as present.
template <bool kCopy, bool kHigh>
Search<kCopy> SearchFor(StopSearch) {
    return SearchScalar<kCopy, kHigh>;
}
bool Has(StopSearch search) { return search == StopSearch::kScalar; }

template <bool kCopy, bool kHigh>
Search<kCopy> FastestByTable() {
    return SearchScalar<kCopy, kHigh>;
}

#endif

// Tries AVX2, then SSE2; the scalar return is reached only where Has reports neither.
template <bool kCopy, bool kHigh>
Search<kCopy> Fastest() {
    for (StopSearch search : {StopSearch::kAvx2, StopSearch::kSse2})
        if (Has(search)) return SearchFor<kCopy, kHigh>(search);
    return SearchScalar<kCopy, kHigh>;
}

// A way the processor lacks becomes scalar, and highBytes picks which instantiation is used.
template <bool kCopy>
Search<kCopy> Usable(StopSearch search, const StopBytes& stops) {
    const StopSearch usable = Has(search) ? search : StopSearch::kScalar;
    return stops.highBytes ? SearchFor<kCopy, true>(usable) : SearchFor<kCopy, false>(usable);
}

// The processor does not change while the program runs: each search is chosen once, as the
// program loads, so that a call needs no check that it was. Indexed by StopBytes::highBytes.
const Search<false> kFindSearches[] = {Fastest<false, false>(), Fastest<false, true>()};
// Copy searches for sets without a table; CopyUntilStop always uses these, even for a set that has
// one.
const Search<true> kCopySearches[] = {Fastest<true, false>(), Fastest<true, true>()};
// Used only by CopySearchFor, for sets that carry the low-nibble table.
const Search<true> kCopySearchesByTable[] = {FastestByTable<true, false>(),
                                             FastestByTable<true, true>()};

}  // namespace

const unsigned char* FindStop(const unsigned char* from, const unsigned char* end,
                              const StopBytes& stops) {
    // highBytes, as a bool, indexes entry 0 or 1, and no output is passed because this search does
    // not copy.
    return kFindSearches[stops.highBytes](from, end, nullptr, stops);
}

const unsigned char* CopyUntilStop(const unsigned char* from, const unsigned char* end,
                                   unsigned char* out, const StopBytes& stops) {
    return kCopySearches[stops.highBytes](from, end, out, stops);
}

// The table search is returned only when hasLowNibbleTable is set, so a set built by hand keeps
// the four-compare search.
CopySearch CopySearchFor(const StopBytes& stops) {
    return stops.hasLowNibbleTable ? kCopySearchesByTable[stops.highBytes]
                                   : kCopySearches[stops.highBytes];
}

bool JoinStops(const StopBytes& a, const StopBytes& b, StopBytes* joined) {
    // Starts with a's first byte in every slot, so a union of fewer than four bytes still repeats
    // one; high bytes are kept when either set has them, and hasLowNibbleTable stays false.
    StopBytes set{{a.bytes[0], a.bytes[0], a.bytes[0], a.bytes[0]}, a.highBytes || b.highBytes};
    size_t count = 1;
    for (const StopBytes* from : {&a, &b}) {
        for (const unsigned char c : from->bytes) {
            // Repeats are skipped, so filler copies and shared bytes count once: a =
            // {'&','&','&','+'} and b = {'+','=','=','='} join to {'&','+','=','&'}.
            if (std::find(set.bytes, set.bytes + count, c) != set.bytes + count) continue;
            // A fifth distinct byte returns false before *joined is written, so *joined keeps its
            // old value.
            if (count == sizeof set.bytes) return false;
            set.bytes[count++] = c;
        }
    }
    *joined = set;
    return true;
}

bool HasStopSearch(StopSearch search) { return Has(search); }

// For the tests: searches with the requested way, or scalar when the processor lacks it, and
// copies nothing.
const unsigned char* FindStopWith(StopSearch search, const unsigned char* from,
                                  const unsigned char* end, const StopBytes& stops) {
    return Usable<false>(search, stops)(from, end, nullptr, stops);
}

const unsigned char* CopyUntilStopWith(StopSearch search, const unsigned char* from,
                                       const unsigned char* end, unsigned char* out,
                                       const StopBytes& stops) {
    return Usable<true>(search, stops)(from, end, out, stops);
}
