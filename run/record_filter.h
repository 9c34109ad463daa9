#pragma once

#include <cstddef>
#include <vector>

#include "decode/stop_search.h"

// Which records reach the output.
enum class RecordFilter {
    kDropWorms,  // every record but those of the two worms ("SEARCH /\x", "GET /NULL.")
    kPagesOnly,  // page requests only (.html, .htm, .shtml, directories, favicon.ico)
};

// 1 when the record (its `length` bytes, no NUL among them) reaches the output. The markers
// are case-sensitive and may stand anywhere.
int PassesRecordFilter(const char* record, size_t length, RecordFilter filter);

// Where the filter's markers start in a text of whole lines, in order: found in one pass over
// the text, which can be made on another thread before the text is converted. Few for the worm
// filter, as worms are rare. False when memory for them runs out.
using FilterMarks = std::vector<size_t>;
bool FindFilterMarks(const char* text, size_t length, RecordFilter filter, FilterMarks* marks);

// The rare bytes the filter's markers are found by: every marker holds one of them.
StopBytes FilterAnchors(RecordFilter filter);
// FindFilterMarks for a text whose rare bytes were found already, while it was read: `anchors`
// holds where each of them stands, in order (those at `length` or beyond are left out).
bool FindFilterMarksAt(const char* text, size_t length, RecordFilter filter,
                       const std::vector<size_t>& anchors, FilterMarks* marks);

// The filter over a text of whole lines, asked record by record in their order, from the
// text's marks.
class BufferRecordFilter {
  public:
    BufferRecordFilter(const char* text, const FilterMarks& marks, RecordFilter filter)
        : text_(text), marks_(marks), htmlOnly_(filter == RecordFilter::kPagesOnly) {}

    // PassesRecordFilter for the record at `record` (inside the text, after the last asked).
    int Passes(const char* record, size_t length) {
        const auto offset = static_cast<size_t>(record - text_);
        while (next_ < marks_.size() && marks_[next_] < offset) ++next_;
        // A marker holds no LF, so one that starts inside the record lies inside it.
        const bool found = next_ < marks_.size() && marks_[next_] < offset + length;
        return htmlOnly_ ? found : !found;
    }

  private:
    const char* text_;
    const FilterMarks& marks_;
    bool htmlOnly_;
    size_t next_ = 0;  // the first mark at or after the last record asked
};
