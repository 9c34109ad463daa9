#include "run/record_filter.h"

#include <cstring>
#include <string_view>

#include "decode/run_settings.h"

namespace {

// A marker and the index of a byte in it that is rare in access logs: the search looks for
// that byte with memchr and compares the marker around it, which is several times cheaper
// per record than a general substring search.
struct Marker {
    std::string_view text;
    size_t anchor;
};

const Marker kPageRequestMarkers[] = {
    {"GET /favicon.ico", 7}, {".html HTTP/", 6}, {".htm HTTP/", 5},
    {".shtml HTTP/", 7},     {"/ HTTP/", 2},
};

const Marker kDroppedRequestMarkers[] = {
    {"SEARCH /\\x", 8},  // the backslash
    {"GET /NULL.", 6},   // the upper-case U
};

bool Contains(const char* record, size_t length, const Marker& marker) {
    const size_t size = marker.text.size();
    if (length < size) return false;
    const char anchor = marker.text[marker.anchor];
    // The anchor can stand from marker.anchor up to the last place the whole marker fits.
    const char* from = record + marker.anchor;
    const char* const last = record + (length - size) + marker.anchor;
    while (from <= last) {
        const char* hit = static_cast<const char*>(
            std::memchr(from, anchor, static_cast<size_t>(last - from) + 1));
        if (hit == nullptr) return false;
        if (std::memcmp(hit - marker.anchor, marker.text.data(), size) == 0) return true;
        from = hit + 1;
    }
    return false;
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
    for (size_t k = 0; k < count_; ++k) cursors_[k] = {markers[k].text, nullptr};
}

int BufferRecordFilter::Passes(const char* record, size_t length) {
    bool found = false;
    for (size_t k = 0; k < count_ && !found; ++k) {
        Cursor& cursor = cursors_[k];
        const std::string_view marker = cursor.marker;
        if (cursor.next == nullptr || cursor.next < record) {
            const void* hit =
                memmem(record, static_cast<size_t>(end_ - record), marker.data(), marker.size());
            cursor.next = hit != nullptr ? static_cast<const char*>(hit) : end_;
        }
        // A marker holds no LF, so a place found lies inside one record.
        found = cursor.next != end_ && cursor.next + marker.size() <= record + length;
    }
    return htmlOnly_ ? found : !found;
}
