#include "run/record_filter.h"

#include <cstring>

#include "decode/run_settings.h"

namespace {

const char* const kPageRequestMarkers[] = {
    "GET /favicon.ico", ".html HTTP/", ".htm HTTP/", ".shtml HTTP/", "/ HTTP/",
};

const char* const kDroppedRequestMarkers[] = {
    "SEARCH /\\x",
    "GET /NULL.",
};

template <size_t N>
bool ContainsAny(const char* record, const char* const (&markers)[N]) {
    for (const char* marker : markers)
        if (std::strstr(record, marker) != nullptr) return true;
    return false;
}

}  // namespace

int PassesRecordFilter(const char* record, char filter) {
    if (filter == kFilterHtmlOnly) return ContainsAny(record, kPageRequestMarkers);
    return !ContainsAny(record, kDroppedRequestMarkers);
}
