#pragma once

#include <cstddef>

constexpr char kFilterHtmlOnly = 'h';  // the filter byte that keeps page requests only

// 1 when the record (its `length` bytes, no NUL among them) reaches the output: with filter
// "h" only page requests do, otherwise every record but those of the two worms
// ("SEARCH /\x", "GET /NULL."). The markers are case-sensitive and may stand anywhere.
int PassesRecordFilter(const char* record, size_t length, char filter);

// A marker of the filter, and the rare byte it is searched by.
struct FilterMarker;

// The same filter over a buffer of whole lines, asked record by record in their order. Each
// marker is searched through the buffer and its next place remembered, so a record costs a
// few comparisons instead of searches of its own when markers are rare, as worms are. The
// buffer must not change while it is in use.
class BufferRecordFilter {
  public:
    BufferRecordFilter(const char* text, size_t length, char filter);

    // PassesRecordFilter for the record at `record` (inside the buffer, after the last asked).
    int Passes(const char* record, size_t length);

  private:
    struct Cursor {
        const FilterMarker* marker;
        // Where the marker stands next, at or after the last record asked; end_ when nowhere,
        // null before the first search.
        const char* next;
    };
    static constexpr size_t kMaxMarkers = 5;

    const char* end_;
    bool htmlOnly_;
    Cursor cursors_[kMaxMarkers];
    size_t count_ = 0;
};
