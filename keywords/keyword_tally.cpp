#include "keywords/keyword_tally.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "keywords/phrase_normaliser.h"
#include "keywords/query_parameters.h"

namespace {

bool IsWanted(const QueryParameter& parameter, const KeywordSettings& settings) {
    switch (settings.from) {
        case KeywordSource::kRequests:
            if (parameter.kind != QueryKind::kRequest) return false;
            break;
        case KeywordSource::kReferrers:
            if (parameter.kind != QueryKind::kReferrer) return false;
            break;
        case KeywordSource::kAll:
            break;
    }
    for (const std::string& name : settings.names)
        if (parameter.name == name) return true;
    return false;
}

// The raw values of a text's wanted parameters, each with its count: a value is normalised once
// however often it stands in the text.
using RawValues = std::unordered_map<std::string_view, int64_t>;

void CollectValues(const char* text, size_t length, char filter, const FilterMarks& marks,
                   const KeywordSettings& settings, RawValues* values, int64_t* records) {
    BufferRecordFilter passes(text, marks, filter);
    const char* const end = text + length;
    for (const char* line = text; line != end; ++*records) {
        const auto* lf = static_cast<const char*>(std::memchr(line, '\n', end - line));
        const char* const next = lf != nullptr ? lf + 1 : end;
        if (passes.Passes(line, static_cast<size_t>(next - line)))
            ForEachQueryParameter(line, lf != nullptr ? lf : end,
                                  [&](const QueryParameter& parameter) {
                                      if (IsWanted(parameter, settings))
                                          ++(*values)[parameter.value];
                                  });
        line = next;
    }
}

void CountValue(const std::string& phrase, int64_t count, KeywordUnit unit, KeywordCounts* counts) {
    counts->parameters += count;
    if (unit == KeywordUnit::kPhrases) {
        counts->counts[phrase] += count;
        return;
    }
    for (const std::string_view word : WordsOf(phrase)) counts->counts[std::string(word)] += count;
}

}  // namespace

void KeywordCounts::Add(const KeywordCounts& more) {
    parameters += more.parameters;
    for (const auto& [phrase, count] : more.counts) counts[phrase] += count;
}

bool KeywordTally::Add(const KeywordCounts& chunk) {
    std::lock_guard<std::mutex> lock(mutex_);
    try {
        totals_.Add(chunk);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CountKeywordsInText(const char* text, size_t length, char filter, const FilterMarks* marks,
                         const CodeTable& table, const KeywordSettings& settings,
                         KeywordCounts* counts, int64_t* records) {
    try {
        FilterMarks found;
        if (marks == nullptr) {
            if (!FindFilterMarks(text, length, filter, &found)) return false;
            marks = &found;
        }
        RawValues values;
        CollectValues(text, length, filter, *marks, settings, &values, records);
        PhraseNormaliser normaliser(table, settings);
        for (const auto& [value, count] : values) {
            const std::string phrase = normaliser.Normalise(value);
            if (!phrase.empty()) CountValue(phrase, count, settings.unit, counts);
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::vector<KeywordEntry> RankKeywords(const KeywordCounts& counts, size_t top) {
    std::vector<KeywordEntry> entries;
    entries.reserve(counts.counts.size());
    for (const auto& [phrase, count] : counts.counts) entries.push_back({phrase, count});
    const auto before = [](const KeywordEntry& a, const KeywordEntry& b) {
        if (a.count != b.count) return a.count > b.count;
        return a.phrase < b.phrase;  // std::string compares bytes as unsigned char
    };
    const size_t kept = top == 0 ? entries.size() : std::min(top, entries.size());
    std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(kept),
                      entries.end(), before);
    entries.resize(kept);
    return entries;
}
