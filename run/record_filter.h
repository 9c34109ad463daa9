#pragma once

#include <cstddef>

constexpr char kFilterHtmlOnly = 'h';  // the filter byte that keeps page requests only

// 1 when the record (its `length` bytes, no NUL among them) reaches the output: with filter
// "h" only page requests do, otherwise every record but those of the two worms
// ("SEARCH /\x", "GET /NULL."). The markers are case-sensitive and may stand anywhere.
int PassesRecordFilter(const char* record, size_t length, char filter);

// The markers of a filter, and the rare bytes they are searched by.
struct FilterMarkers;

// The same filter over a buffer of whole lines, asked record by record in their order. The
// markers are searched through the buffer and the next place of one remembered, so a record
// costs a comparison instead of searches of its own when markers are rare, as worms are. The
// buffer must not change while it is in use.
class BufferRecordFilter {
  public:
    BufferRecordFilter(const char* text, size_t length, char filter);

    // PassesRecordFilter for the record at `record` (inside the buffer, after the last asked).
    int Passes(const char* record, size_t length);

  private:
    const char* end_;
    bool htmlOnly_;
    const FilterMarkers& markers_;
    // Where a marker stands next, at or after the last record asked; end_ when nowhere, null
    // before the first search.
    const char* next_ = nullptr;
};
