#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "decode/code_table.h"
#include "decode/output_encoding.h"
#include "keywords/display_width.h"
#include "keywords/keyword_settings.h"
#include "keywords/keyword_tally.h"

// What a keyword report shows: the ranked entries and the totals they were counted from.
struct KeywordReport {
    std::vector<KeywordEntry> entries;  // the ones shown, ranked
    KeywordUnit unit = KeywordUnit::kPhrases;
    int64_t records = 0;     // records read
    int64_t parameters = 0;  // parameters counted
    int64_t total = 0;       // the counts of every phrase (word), shown or not
    size_t distinct = 0;     // phrases (words) counted
};

// The report of a run's counts, its first `top` entries (0: all), ranked on this thread and a
// helper, if given.
KeywordReport MakeKeywordReport(const KeywordCounts& counts, int64_t records, KeywordUnit unit,
                                size_t top, HelperThreads* helpers = nullptr);

// The report as a table for a terminal `width` cells wide: rank, count, share, phrase and a bar
// of the count, then a line of the totals. UTF-8.
std::string RenderKeywordTable(const KeywordReport& report, int width, const DisplayWidth& cells);

// The report as "count<TAB>phrase" lines, for sort, awk and spreadsheets. UTF-8.
std::string RenderKeywordLines(const KeywordReport& report);

// UTF-8 text in the output encoding `output`; a character the encoding lacks
// is written as the escapes of its UTF-8 bytes.
std::string EncodeReport(const std::string& text, Encoding output, const CodeTable& table);
