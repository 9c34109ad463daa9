#include "run/record_filter.h"

#include <cstring>
#include <string_view>

// A marker and the index of a byte in it that is rare in access logs: the search looks for
// that byte with memchr and compares the marker around it, which is several times cheaper
// than a general substring search.
struct FilterMarker {
    std::string_view text;
    size_t anchor;
};

namespace {

using Marker = FilterMarker;

const Marker kPageRequestMarkers[] = {
    {"GET /favicon.ico", 7}, {".html HTTP/", 6}, {".htm HTTP/", 5},
    {".shtml HTTP/", 7},     {"/ HTTP/", 2},
};

const Marker kDroppedRequestMarkers[] = {
    // Logs hold many backslashes ("\x" escapes) and upper-case letters in user agents; an
    // upper-case R is rarest there, then U.
    {"SEARCH /\\x", 3},
    {"GET /NULL.", 6},
};

// Where the marker first stands whole in [from, end), or null.
const char* Find(const char* from, const char* end, const Marker& marker) {
    const size_t size = marker.text.size();
    if (static_cast<size_t>(end - from) < size) return nullptr;
    const char anchor = marker.text[marker.anchor];
    // The anchor can stand from marker.anchor up to the last place the whole marker fits.
    const char* at = from + marker.anchor;
    const char* const last = end - size + marker.anchor;
    while (at <= last) {
        const char* hit =
            static_cast<const char*>(std::memchr(at, anchor, static_cast<size_t>(last - at) + 1));
        if (hit == nullptr) return nullptr;
        if (std::memcmp(hit - marker.anchor, marker.text.data(), size) == 0)
            return hit - marker.anchor;
        at = hit + 1;
    }
    return nullptr;
}

bool Contains(const char* record, size_t length, const Marker& marker) {
    return Find(record, record + length, marker) != nullptr;
}

template <size_t N>
const Marker* MarkersOf(const Marker (&markers)[N], size_t* count) {
    *count = N;
    return markers;
}

template <size_t N>
bool ContainsAny(const char* record, size_t length, const Marker (&markers)[N]) {
    for (const Marker& marker : markers)
        if (Contains(record, length, marker)) return true;
    return false;
}

}  // namespace

int PassesRecordFilter(const char* record, size_t length, char filter) {
    if (filter == kFilterHtmlOnly) return ContainsAny(record, length, kPageRequestMarkers);
    return !ContainsAny(record, length, kDroppedRequestMarkers);
}

BufferRecordFilter::BufferRecordFilter(const char* text, size_t length, char filter)
    : end_(text + length), htmlOnly_(filter == kFilterHtmlOnly) {
    const Marker* markers = htmlOnly_ ? MarkersOf(kPageRequestMarkers, &count_)
                                      : MarkersOf(kDroppedRequestMarkers, &count_);
    for (size_t k = 0; k < count_; ++k) cursors_[k] = {&markers[k], nullptr};
}

int BufferRecordFilter::Passes(const char* record, size_t length) {
    bool found = false;
    for (size_t k = 0; k < count_ && !found; ++k) {
        Cursor& cursor = cursors_[k];
        if (cursor.next == nullptr || cursor.next < record) {
            const char* hit = Find(record, end_, *cursor.marker);
            cursor.next = hit != nullptr ? hit : end_;
        }
        // A marker holds no LF, so a place found lies inside one record.
        found = cursor.next != end_ && cursor.next + cursor.marker->text.size() <= record + length;
    }
    return htmlOnly_ ? found : !found;
}
