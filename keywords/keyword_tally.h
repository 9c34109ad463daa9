#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "decode/code_table.h"
#include "keywords/counted_strings.h"
#include "keywords/helper_threads.h"
#include "keywords/keyword_settings.h"
#include "keywords/parameter_lines.h"
#include "run/record_filter.h"

// The raw (still escaped) values of the wanted parameters of a text, in their order, pointing
// into the text.
using RawValues = std::vector<std::string_view>;

// Finds the wanted parameters in a text of whole lines, in the records the filter passes, and
// appends their raw values. `lines` are its parameter lines, or null to find them. Adds the
// lines read to *records. False when memory runs out.
bool FindRawValuesInText(const char* text, size_t length, RecordFilter filter,
                         const ParameterLines* lines, const KeywordSettings& settings,
                         RawValues* values, int64_t* records);

// Counts of phrases (or words), with the parameters they were counted from.
struct KeywordCounts {
    CountedStrings counts;
    int64_t parameters = 0;  // parameters whose value counted
};

// The raw values of a whole run, counted from any thread, chunk by chunk. Each thread counts
// into a table of its own, so that a value costs a look-up and no lock; the tables are merged
// at the end, and each distinct value is read as a phrase once, however often it stands in the
// log: memory grows with the distinct values, not with the log.
class KeywordTally {
  public:
    KeywordTally(const CodeTable& table, const KeywordSettings& settings)
        : table_(table), settings_(settings) {}

    // Counts the wanted parameters of a text of whole lines, as FindRawValuesInText finds them,
    // and adds the lines read to *records; `lines` are its parameter lines when they were found
    // ahead (on the thread that read the text), or null. All of the text's values are counted
    // or, when memory runs out (false), none of them.
    bool CountText(const char* text, size_t length, RecordFilter filter, int64_t* records,
                   const ParameterLines* lines = nullptr);
    // The phrases (words) of every value counted, read on this thread and the helpers, if
    // given; the values are let go, and the tally starts afresh. Throws std::bad_alloc when
    // memory runs out.
    KeywordCounts Phrases(HelperThreads* helpers = nullptr);

  private:
    // What one thread counts into, lent to it for a text at a time.
    struct Counter {
        CountedStrings values;
        RawValues found;       // the text's values, before they are counted
        ParameterLines lines;  // the text's, when they were not found ahead
    };

    Counter* Borrow();
    void GiveBack(Counter* counter);
    std::vector<KeywordCounts> ReadPhrases(const CountedStrings& values,
                                           HelperThreads* helpers) const;

    const CodeTable& table_;
    const KeywordSettings& settings_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Counter>> counters_;
    std::vector<Counter*> idle_;
};

// A phrase and its count, in a report's order.
struct KeywordEntry {
    std::string phrase;
    int64_t count;
};

// The first `top` entries (all for 0) by count, most first; ties in the order of the phrases'
// UTF-8 bytes. Ranked on this thread and a helper, if given.
std::vector<KeywordEntry> RankKeywords(const KeywordCounts& counts, size_t top,
                                       HelperThreads* helpers = nullptr);
