#include "run/record_filter.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>

#include "decode/stop_search.h"

// A marker and the index of a byte in it that is rare in access logs: the search looks for the
// markers' rare bytes, all at once, and compares a marker around each one found, which is
// several times cheaper than substring searches.
struct FilterMarker {
    std::string_view text;
    size_t anchor;
};

// The markers of one filter, and their rare bytes as a set to search for.
struct FilterMarkers {
    const FilterMarker* markers;
    size_t count;
    StopBytes anchors;
};

namespace {

using Marker = FilterMarker;

const Marker kPageRequestMarkers[] = {
    {"GET /favicon.ico", 7}, {".html HTTP/", 6}, {".htm HTTP/", 5},
    {".shtml HTTP/", 7},     {"/ HTTP/", 2},
};

const Marker kDroppedRequestMarkers[] = {
    // Logs hold many backslashes ("\x" escapes) and upper-case letters in user agents; an
    // upper-case R is rarest there, then L (U stands in every "UTF-8" of a query).
    {"SEARCH /\\x", 3},
    {"GET /NULL.", 7},
};

template <size_t N>
constexpr FilterMarkers MarkersOf(const Marker (&markers)[N], StopBytes anchors) {
    return {markers, N, anchors};
}

const FilterMarkers kPageRequests = MarkersOf(kPageRequestMarkers, {{'v', 'H', 'H', 'H'}});
const FilterMarkers kDroppedRequests = MarkersOf(kDroppedRequestMarkers, {{'R', 'L', 'R', 'L'}});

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
// later has its rare byte there too.
const char* FindMarker(const char* from, const char* end, const FilterMarkers& set) {
    const auto* const stop = reinterpret_cast<const unsigned char*>(end);
    for (auto* at = reinterpret_cast<const unsigned char*>(from);
         (at = FindStop(at, stop, set.anchors)) != stop; ++at) {
        if (const char* start = MarkerAround(from, reinterpret_cast<const char*>(at), end, set))
            return start;
    }
    return end;
}

}  // namespace

int PassesRecordFilter(const char* record, size_t length, RecordFilter filter) {
    const bool found = FindMarker(record, record + length, MarkersFor(filter)) != record + length;
    return filter == RecordFilter::kPagesOnly ? found : !found;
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
