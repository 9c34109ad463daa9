#include "run/record_filter.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>

#include "decode/stop_search.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// A marker and the index of a byte in it that is rare in access logs: the search looks for the
// markers' rare bytes, all at once, and compares a marker around each one found, which is
// several times cheaper than substring searches.
struct FilterMarker {
    std::string_view text;
    size_t anchor;
};

// The markers of one filter, their rare bytes as a set to search for, and the bytes that stand
// right before those.
struct FilterMarkers {
    const FilterMarker* markers;
    size_t count;
    StopBytes anchors;
    StopBytes beforeAnchors;
};

namespace {

using Marker = FilterMarker;

constexpr Marker kPageRequestMarkers[] = {
    {"GET /favicon.ico", 7}, {".html HTTP/", 6}, {".htm HTTP/", 5},
    {".shtml HTTP/", 7},     {"/ HTTP/", 2},
};

constexpr Marker kDroppedRequestMarkers[] = {
    // Logs hold many backslashes ("\x" escapes) and upper-case letters in user agents; an
    // upper-case R is rarest there, then L (U stands in every "UTF-8" of a query).
    {"SEARCH /\\x", 3},
    {"GET /NULL.", 7},
};

// The bytes right before the markers' rare bytes, as a set with its low-nibble table. No rare
// byte is its marker's first.
template <size_t N>
constexpr StopBytes BytesBeforeAnchors(const Marker (&markers)[N]) {
    StopBytes before{};
    size_t count = 0;
    for (const Marker& marker : markers) {
        const auto c = static_cast<unsigned char>(marker.text[marker.anchor - 1]);
        bool known = false;
        for (size_t k = 0; k < count; ++k) known = known || before.bytes[k] == c;
        if (known) continue;
        if (count == sizeof before.bytes) return StopBytes{};
        before.bytes[count++] = c;
    }
    for (size_t k = count; k < sizeof before.bytes; ++k) before.bytes[k] = before.bytes[0];
    return WithLowNibbleTable(before);
}

template <size_t N>
constexpr FilterMarkers MarkersOf(const Marker (&markers)[N], StopBytes anchors) {
    return {markers, N, anchors, BytesBeforeAnchors(markers)};
}

// The anchors and the bytes before them with their low-nibble tables: a record is searched for
// them a vector at a time with one look-up each, not a comparison with each byte.
constexpr FilterMarkers kPageRequests =
    MarkersOf(kPageRequestMarkers, WithLowNibbleTable({{'v', 'H', 'H', 'H'}}));
constexpr FilterMarkers kDroppedRequests =
    MarkersOf(kDroppedRequestMarkers, WithLowNibbleTable({{'R', 'L', 'R', 'L'}}));
static_assert(kPageRequests.anchors.hasLowNibbleTable &&
                  kPageRequests.beforeAnchors.hasLowNibbleTable &&
                  kDroppedRequests.anchors.hasLowNibbleTable &&
                  kDroppedRequests.beforeAnchors.hasLowNibbleTable,
              "the search for markers looks their bytes up by their low four bits");

const FilterMarkers& MarkersFor(RecordFilter filter) {
    return filter == RecordFilter::kPagesOnly ? kPageRequests : kDroppedRequests;
}

// Where a marker with its rare byte at `at` stands whole in [from, end), or nullptr. Inlined:
// the call would cost more than the rare byte's check.
[[gnu::always_inline]] inline const char* MarkerAround(const char* from, const char* at,
                                                       const char* end, const FilterMarkers& set) {
    for (size_t k = 0; k < set.count; ++k) {
        const Marker& marker = set.markers[k];
        if (marker.text[marker.anchor] != *at ||
            at - from < static_cast<std::ptrdiff_t>(marker.anchor))
            continue;
        const char* const start = at - marker.anchor;
        // The first byte rules out most rare bytes found without the cost of a call.
        if (static_cast<size_t>(end - start) >= marker.text.size() && *start == marker.text[0] &&
            std::memcmp(start, marker.text.data(), marker.text.size()) == 0)
            return start;
    }
    return nullptr;
}

// Where a marker first stands whole in [from, end), or end. Every marker starting at `from` or
// later has its rare byte there too. The rare bytes are looked for from `searchAt` on.
const char* FindMarkerFrom(const char* from, const char* searchAt, const char* end,
                           const FilterMarkers& set) {
    const auto* const stop = reinterpret_cast<const unsigned char*>(end);
    for (auto* at = reinterpret_cast<const unsigned char*>(searchAt);
         (at = FindStop(at, stop, set.anchors)) != stop; ++at) {
        if (const char* start = MarkerAround(from, reinterpret_cast<const char*>(at), end, set))
            return start;
    }
    return end;
}

#if defined(__x86_64__)
constexpr size_t kAnchorVector = 32;

[[gnu::target("avx2")]] __m256i TableOf(const StopBytes& stops) {
    return _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(stops.byLowNibble)));
}

// FindMarkerFrom's search, a vector at a time, for the rare bytes with one of the bytes that
// stand before them in the markers: the page markers' rare bytes stand several times in every
// line (the "H" of " HTTP/" and of "KHTML"), but mostly after other bytes. Each one found is
// tried in turn without leaving the loop.
[[gnu::target("avx2")]] const char* FindMarkerAvx2(const char* from, const char* end,
                                                   const FilterMarkers& set) {
    const __m256i anchorTable = TableOf(set.anchors);
    const __m256i beforeTable = TableOf(set.beforeAnchors);
    // No marker has its rare byte first: the search starts a byte on, with one before it.
    const char* at = from + 1;
    for (; end - at >= static_cast<std::ptrdiff_t>(kAnchorVector); at += kAnchorVector) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1));
        const __m256i found =
            _mm256_and_si256(_mm256_cmpeq_epi8(v, _mm256_shuffle_epi8(anchorTable, v)),
                             _mm256_cmpeq_epi8(before, _mm256_shuffle_epi8(beforeTable, before)));
        for (auto anchors = static_cast<unsigned>(_mm256_movemask_epi8(found)); anchors != 0;
             anchors &= anchors - 1) {
            const char* const anchor = at + __builtin_ctz(anchors);
            if (const char* start = MarkerAround(from, anchor, end, set)) return start;
        }
    }
    return FindMarkerFrom(from, at, end, set);
}
#endif

const char* FindMarker(const char* from, const char* end, const FilterMarkers& set) {
#if defined(__x86_64__)
    if (end - from > static_cast<std::ptrdiff_t>(kAnchorVector) && __builtin_cpu_supports("avx2"))
        return FindMarkerAvx2(from, end, set);
#endif
    return FindMarkerFrom(from, from, end, set);
}

#if defined(__x86_64__)
// The worm markers are found in a record by their first and last bytes, looked for at a vector
// of places at once: a record is passed in one go, not stopped at each of the markers' rare
// bytes (an L stands in every "KHTML" of a user agent).
constexpr size_t kWormLength = 10;
constexpr size_t kWormLast = kWormLength - 1;
static_assert(sizeof kDroppedRequestMarkers / sizeof kDroppedRequestMarkers[0] == 2);
static_assert(kDroppedRequestMarkers[0].text.size() == kWormLength &&
              kDroppedRequestMarkers[1].text.size() == kWormLength);

constexpr char WormFirst(size_t k) { return kDroppedRequestMarkers[k].text[0]; }
constexpr char WormLast(size_t k) { return kDroppedRequestMarkers[k].text[kWormLast]; }

// Whether a worm marker starts at one of the places whose bits are set, from `at`.
bool WormAtAny(const char* at, unsigned places) {
    for (; places != 0; places &= places - 1) {
        const char* const start = at + __builtin_ctz(places);
        for (const Marker& marker : kDroppedRequestMarkers)
            if (std::memcmp(start, marker.text.data(), kWormLength) == 0) return true;
    }
    return false;
}

// The places a record's markers may start at are looked at a vector of them at a time, the
// last vector overlapping the one before it: the record holds at least a vector's width and
// kWormLast bytes. Where the vector after the one at `at` starts, or 0 after the last.
size_t NextVector(size_t at, size_t width, size_t places) {
    if (at + width >= places) return 0;
    return at + width + width > places ? places - width : at + width;
}

constexpr size_t kSse2Width = 16;
constexpr size_t kAvx2Width = 32;

bool HasWormSse2(const char* record, size_t length) {
    const __m128i first0 = _mm_set1_epi8(WormFirst(0));
    const __m128i last0 = _mm_set1_epi8(WormLast(0));
    const __m128i first1 = _mm_set1_epi8(WormFirst(1));
    const __m128i last1 = _mm_set1_epi8(WormLast(1));
    const size_t places = length - kWormLast;
    size_t at = 0;
    do {
        const __m128i firsts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record + at));
        const __m128i lasts =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(record + at + kWormLast));
        const __m128i both = _mm_or_si128(
            _mm_and_si128(_mm_cmpeq_epi8(firsts, first0), _mm_cmpeq_epi8(lasts, last0)),
            _mm_and_si128(_mm_cmpeq_epi8(firsts, first1), _mm_cmpeq_epi8(lasts, last1)));
        const auto found = static_cast<unsigned>(_mm_movemask_epi8(both));
        if (found != 0 && WormAtAny(record + at, found)) return true;
    } while ((at = NextVector(at, kSse2Width, places)) != 0);
    return false;
}

[[gnu::target("avx2")]] bool HasWormAvx2(const char* record, size_t length) {
    const __m256i first0 = _mm256_set1_epi8(WormFirst(0));
    const __m256i last0 = _mm256_set1_epi8(WormLast(0));
    const __m256i first1 = _mm256_set1_epi8(WormFirst(1));
    const __m256i last1 = _mm256_set1_epi8(WormLast(1));
    const size_t places = length - kWormLast;
    size_t at = 0;
    do {
        const __m256i firsts = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(record + at));
        const __m256i lasts =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(record + at + kWormLast));
        const __m256i both = _mm256_or_si256(
            _mm256_and_si256(_mm256_cmpeq_epi8(firsts, first0), _mm256_cmpeq_epi8(lasts, last0)),
            _mm256_and_si256(_mm256_cmpeq_epi8(firsts, first1), _mm256_cmpeq_epi8(lasts, last1)));
        const auto found = static_cast<unsigned>(_mm256_movemask_epi8(both));
        if (found != 0 && WormAtAny(record + at, found)) return true;
    } while ((at = NextVector(at, kAvx2Width, places)) != 0);
    return false;
}
#endif

// Whether a worm marker stands whole in the record.
bool HasWorm(const char* record, size_t length) {
#if defined(__x86_64__)
    if (length >= kAvx2Width + kWormLast && __builtin_cpu_supports("avx2"))
        return HasWormAvx2(record, length);
    if (length >= kSse2Width + kWormLast) return HasWormSse2(record, length);
#endif
    return FindMarker(record, record + length, kDroppedRequests) != record + length;
}

}  // namespace

int PassesRecordFilter(const char* record, size_t length, RecordFilter filter) {
    if (filter == RecordFilter::kDropWorms) return HasWorm(record, length) ? 0 : 1;
    return FindMarker(record, record + length, kPageRequests) != record + length ? 1 : 0;
}

bool FindFilterMarks(const char* text, size_t length, RecordFilter filter, FilterMarks* marks) {
    marks->clear();
    const char* const end = text + length;
    try {
        for (const char* at = text; (at = FindMarker(at, end, MarkersFor(filter))) != end; ++at)
            marks->push_back(static_cast<size_t>(at - text));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

StopBytes FilterAnchors(RecordFilter filter) { return MarkersFor(filter).anchors; }

bool FindFilterMarksAt(const char* text, size_t length, RecordFilter filter,
                       const std::vector<size_t>& anchors, FilterMarks* marks) {
    marks->clear();
    const FilterMarkers& set = MarkersFor(filter);
    const char* const end = text + length;
    const char* from = text;
    try {
        for (const size_t anchor : anchors) {
            if (anchor >= length) break;
            // A marker found here may be followed by another around the same rare byte.
            while (const char* start = MarkerAround(from, text + anchor, end, set)) {
                marks->push_back(static_cast<size_t>(start - text));
                from = start + 1;
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
