#include "keywords/keyword_tally.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "keywords/phrase_normaliser.h"
#include "keywords/query_parameters.h"

namespace {

bool IsFromWanted(QueryKind kind, KeywordSource from) {
    switch (from) {
        case KeywordSource::kRequests:
            return kind == QueryKind::kRequest;
        case KeywordSource::kReferrers:
            return kind == QueryKind::kReferrer;
        case KeywordSource::kAll:
            break;
    }
    return true;
}

void CollectValues(const char* text, size_t length, RecordFilter filter, const FilterMarks& marks,
                   const KeywordSettings& settings, RawValues* values, int64_t* records) {
    const ParameterNames names(settings.names);
    BufferRecordFilter passes(text, marks, filter);
    const char* const end = text + length;
    for (const char* line = text; line != end; ++*records) {
        const auto* lf = static_cast<const char*>(std::memchr(line, '\n', end - line));
        const char* const next = lf != nullptr ? lf + 1 : end;
        if (passes.Passes(line, static_cast<size_t>(next - line)))
            ForEachNamedParameter(line, lf != nullptr ? lf : end, names,
                                  [&](const QueryParameter& parameter) {
                                      if (IsFromWanted(parameter.kind, settings.from))
                                          values->push_back(parameter.value);
                                  });
        line = next;
    }
}

void CountPhrase(const std::string& phrase, int64_t count, KeywordUnit unit,
                 KeywordCounts* counts) {
    counts->parameters += count;
    if (unit == KeywordUnit::kPhrases) {
        counts->counts[phrase] += count;
        return;
    }
    for (const std::string_view word : WordsOf(phrase)) counts->counts[std::string(word)] += count;
}

}  // namespace

bool FindRawValuesInText(const char* text, size_t length, RecordFilter filter,
                         const FilterMarks* marks, const KeywordSettings& settings,
                         RawValues* values, int64_t* records) {
    try {
        FilterMarks found;
        if (marks == nullptr) {
            if (!FindFilterMarks(text, length, filter, &found)) return false;
            marks = &found;
        }
        CollectValues(text, length, filter, *marks, settings, values, records);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool KeywordTally::Add(const RawValues& chunk) {
    try {
        // Values seen before are counted at once; new ones are read with the lock released.
        std::unordered_map<std::string_view, int64_t> fresh;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (const std::string_view value : chunk) {
                const auto known = values_.find(value);
                if (known != values_.end())
                    ++known->second.count;
                else
                    ++fresh[value];
            }
        }
        PhraseNormaliser normaliser(table_, settings_);
        std::vector<Value> read;
        read.reserve(fresh.size());
        for (const auto& [value, count] : fresh)
            read.push_back({count, normaliser.Normalise(value)});
        std::lock_guard<std::mutex> lock(mutex_);
        auto next = read.begin();
        for (const auto& entry : fresh) {
            Value& value = *next++;
            storage_.emplace_back(entry.first);
            const auto [place, added] = values_.try_emplace(storage_.back(), std::move(value));
            if (added) continue;
            // Another thread added it meanwhile.
            place->second.count += value.count;
            storage_.pop_back();
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

KeywordCounts KeywordTally::Phrases() const {
    KeywordCounts counts;
    for (const auto& entry : values_)
        if (!entry.second.phrase.empty())
            CountPhrase(entry.second.phrase, entry.second.count, settings_.unit, &counts);
    return counts;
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
    if (kept == entries.size())
        std::sort(entries.begin(), entries.end(), before);
    else
        std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(kept),
                          entries.end(), before);
    entries.resize(kept);
    return entries;
}
