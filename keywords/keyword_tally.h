#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "decode/code_table.h"
#include "keywords/keyword_settings.h"
#include "run/record_filter.h"

// Counts of phrases (or words), with what they were counted from.
struct KeywordCounts {
    std::unordered_map<std::string, int64_t> counts;
    int64_t parameters = 0;  // parameters whose value counted

    void Add(const KeywordCounts& more);
};

// Counts the search words of a text of whole lines (only the last may lack its LF), the records
// the filter passes. `marks` are the text's filter marks, or null to find them. *records gets
// the lines read. False when memory runs out.
bool CountKeywordsInText(const char* text, size_t length, char filter, const FilterMarks* marks,
                         const CodeTable& table, const KeywordSettings& settings,
                         KeywordCounts* counts, int64_t* records);

// The counts of a whole run, added to from any thread, chunk by chunk.
class KeywordTally {
  public:
    // False when memory runs out.
    bool Add(const KeywordCounts& chunk);
    const KeywordCounts& Totals() const { return totals_; }

  private:
    std::mutex mutex_;
    KeywordCounts totals_;
};

// A phrase and its count, in a report's order.
struct KeywordEntry {
    std::string phrase;
    int64_t count;
};

// The first `top` entries (all for 0) by count, most first; ties in the order of the phrases'
// UTF-8 bytes.
std::vector<KeywordEntry> RankKeywords(const KeywordCounts& counts, size_t top);
