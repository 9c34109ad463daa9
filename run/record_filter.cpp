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
