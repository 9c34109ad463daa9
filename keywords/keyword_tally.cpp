#include "keywords/keyword_tally.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "keywords/phrase_normaliser.h"
#include "keywords/query_parameters.h"

namespace {

QueryKinds KindsFrom(KeywordSource from) {
    switch (from) {
        case KeywordSource::kRequests:
            return {true, false};
        case KeywordSource::kReferrers:
            return {false, true};
        case KeywordSource::kAll:
            break;
    }
    return {};
}

// How many parameter lines ahead CollectValues fetches a line's bytes from its first "=".
constexpr size_t kLinesAhead = 4;
constexpr size_t kCacheLine = 64;

// The parameter lines in ParameterLines form, less the count at their end.
size_t LineCount(const ParameterLines& lines) { return (lines.size() - 1) / kParameterLineFields; }

// The wanted parameters' values of the text's parameter lines, in the records the filter
// passes: it is asked only of the lines that hold such values, a few of a log's.
void CollectValues(const char* text, size_t length, RecordFilter filter,
                   const ParameterLines& lines, const KeywordSettings& settings,
                   RawValues* values) {
    const ParameterNames names(settings.names);
    const QueryKinds wanted = KindsFrom(settings.from);
    const char* const end = text + length;
    const size_t stop = kParameterLineFields * LineCount(lines);
    for (size_t k = 0; k < stop; k += kParameterLineFields) {
        // The text was last read on another thread: a line's bytes are fetched while the lines
        // before it are searched, not waited for when its search starts at its first "=".
        const size_t ahead = k + kParameterLineFields * kLinesAhead;
        if (ahead < stop) {
            __builtin_prefetch(text + lines[ahead + 1] - 1);
            __builtin_prefetch(text + lines[ahead + 1] + kCacheLine - 1);
        }
        const char* const line = text + lines[k];
        const char* const equals = text + lines[k + 1];
        const char* const lineEnd = text + lines[k + 2];  // its LF, or the text's end
        const size_t found = values->size();
        ForEachNamedParameter(line, equals, lineEnd, names, wanted,
                              [&](const QueryParameter& parameter) {
                                  if (wanted.Has(parameter.kind))
                                      values->push_back(parameter.value);
                              });
        const auto record = static_cast<size_t>((lineEnd != end ? lineEnd + 1 : end) - line);
        if (values->size() != found && PassesRecordFilter(line, record, filter) == 0)
            values->resize(found);
    }
}

// Fewer values are read on one thread: waking another would cost more than it saves.
constexpr size_t kValuesForAThread = 4096;

// How many phrases (or words) a batch holds before they are counted.
constexpr size_t kBatchPhrases = 256;

// Phrases (or words) read from values, held until a batch of them is counted at once: the
// table's memory is then fetched a few phrases ahead, not waited for one phrase at a time.
class PhraseBatch {
  public:
    explicit PhraseBatch(KeywordUnit unit) : unit_(unit) {}

    // Holds the phrase (its words), counted `count` times; true when the batch is full.
    bool Hold(std::string_view phrase, int64_t count) {
        parameters_ += count;
        if (unit_ == KeywordUnit::kPhrases) {
            HoldText(phrase, count);
        } else {
            for (const std::string_view word : WordsOf(phrase)) HoldText(word, count);
        }
        return counts_.size() >= kBatchPhrases;
    }

    // Counts what the batch holds, and empties it. Throws std::bad_alloc, before counting any,
    // when memory runs out.
    void CountInto(KeywordCounts* counts) {
        texts_.clear();
        size_t start = 0;
        for (const size_t end : ends_) {
            texts_.push_back(std::string_view(bytes_.data() + start, end - start));
            start = end;
        }
        counts->counts.Reserve(texts_.size(), bytes_.size());
        counts->counts.AddAll(texts_, counts_);
        counts->parameters += parameters_;
        parameters_ = 0;
        bytes_.clear();
        ends_.clear();
        counts_.clear();
    }

  private:
    void HoldText(std::string_view text, int64_t count) {
        bytes_.append(text);
        ends_.push_back(bytes_.size());
        counts_.push_back(count);
    }

    KeywordUnit unit_;
    std::string bytes_;  // the texts, one after the other
    std::vector<size_t> ends_;
    std::vector<int64_t> counts_;
    std::vector<std::string_view> texts_;
    int64_t parameters_ = 0;
};

// Eight bytes of a phrase from `from` (zeros past its end), most significant first: the numbers
// order as the bytes do.
uint64_t OrderedBytes(std::string_view phrase, size_t from) {
    uint64_t bytes = 0;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Most phrases hold all eight: one load, its bytes turned most significant first.
    if (phrase.size() >= from + sizeof bytes) {
        std::memcpy(&bytes, phrase.data() + from, sizeof bytes);
        return __builtin_bswap64(bytes);
    }
#endif
    for (size_t k = from; k < from + sizeof bytes; ++k) {
        bytes <<= CHAR_BIT;
        if (k < phrase.size()) bytes |= static_cast<unsigned char>(phrase[k]);
    }
    return bytes;
}

// The bytes of a phrase that OrderedBytes gives as numbers for ranking.
constexpr size_t kRankedBytes = 2 * sizeof(uint64_t);

// A phrase and its count as they are ranked.
struct RankedPhrase {
    int64_t count;
    uint64_t start[2];  // the first bytes, as numbers that order as they do
    std::string_view phrase;
};

// Most ties of counts are told apart by their phrases' first bytes, compared at once. No
// phrase holds a NUL, so equal first bytes of a short phrase make equal phrases. A type of its
// own, not a function's address, so that the sort has the comparison inline.
struct RanksBefore {
    bool operator()(const RankedPhrase& a, const RankedPhrase& b) const {
        if (a.count != b.count) return a.count > b.count;
        if (a.start[0] != b.start[0]) return a.start[0] < b.start[0];
        if (a.start[1] != b.start[1]) return a.start[1] < b.start[1];
        if (a.phrase.size() <= kRankedBytes || b.phrase.size() <= kRankedBytes)
            return a.phrase.size() < b.phrase.size();
        // compares bytes as unsigned char
        return a.phrase.substr(kRankedBytes) < b.phrase.substr(kRankedBytes);
    }
};

// Puts the first `kept` of the phrases in order at their start.
void RankFirst(std::vector<RankedPhrase>* ranked, size_t kept) {
    if (kept >= ranked->size())
        std::sort(ranked->begin(), ranked->end(), RanksBefore());
    else
        std::partial_sort(ranked->begin(), ranked->begin() + static_cast<std::ptrdiff_t>(kept),
                          ranked->end(), RanksBefore());
}

// Fewer phrases are ranked on one thread: waking another would cost more than it saves.
constexpr size_t kPhrasesForAThread = 4096;

// The first `kept` of the phrases, in order: each half ranked on a thread of its own (this one
// and a helper), then the two merged.
std::vector<RankedPhrase> RankInTwo(std::vector<RankedPhrase> ranked, size_t kept,
                                    HelperThreads* helpers) {
    const auto half = static_cast<std::ptrdiff_t>(ranked.size() / 2);
    std::vector<RankedPhrase> second(ranked.begin() + half, ranked.end());
    ranked.resize(static_cast<size_t>(half));
    const size_t keptOfFirst = std::min(kept, ranked.size());
    const size_t keptOfSecond = std::min(kept, second.size());
    helpers->Run(1, [&](unsigned k) {
        if (k == 0)
            RankFirst(&ranked, keptOfFirst);
        else
            RankFirst(&second, keptOfSecond);
    });
    std::vector<RankedPhrase> merged(keptOfFirst + keptOfSecond);
    std::merge(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(keptOfFirst),
               second.begin(), second.begin() + static_cast<std::ptrdiff_t>(keptOfSecond),
               merged.begin(), RanksBefore());
    return merged;
}

}  // namespace

bool FindRawValuesInText(const char* text, size_t length, RecordFilter filter,
                         const ParameterLines* lines, const KeywordSettings& settings,
                         RawValues* values, int64_t* records) {
    try {
        ParameterLines foundLines;
        if (lines == nullptr) {
            if (!FindParameterLines(text, length, &foundLines)) return false;
            lines = &foundLines;
        }
        CollectValues(text, length, filter, *lines, settings, values);
        *records += static_cast<int64_t>(lines->back());
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool KeywordTally::CountText(const char* text, size_t length, RecordFilter filter, int64_t* records,
                             const ParameterLines* lines) {
    Counter* counter = Borrow();
    if (counter == nullptr) return false;
    counter->found.clear();
    const int64_t before = *records;
    bool counted = true;
    if (lines == nullptr) {
        // Found into the counter's own buffer: it is not allocated again for each text.
        counted = FindParameterLines(text, length, &counter->lines);
        lines = &counter->lines;
    }
    counted = counted &&
              FindRawValuesInText(text, length, filter, lines, settings_, &counter->found, records);
    try {
        if (counted) {
            size_t bytes = 0;
            for (const std::string_view value : counter->found) bytes += value.size();
            // With room made first, the text's values are counted all or not at all.
            counter->values.Reserve(counter->found.size(), bytes);
            counter->values.AddAll(counter->found);
        }
    } catch (const std::bad_alloc&) {
        counted = false;
    }
    if (!counted) *records = before;
    GiveBack(counter);
    return counted;
}

KeywordTally::Counter* KeywordTally::Borrow() {
    std::lock_guard<std::mutex> lock(mutex_);
    try {
        if (idle_.empty()) {
            idle_.reserve(counters_.size() + 1);
            counters_.push_back(std::make_unique<Counter>());
            return counters_.back().get();
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    Counter* counter = idle_.back();
    idle_.pop_back();
    return counter;
}

void KeywordTally::GiveBack(Counter* counter) {
    std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(counter);  // never grows past the counters
}

KeywordCounts KeywordTally::Phrases(HelperThreads* helpers) {
    if (counters_.empty()) return {};
    // Each thread's values merged into the largest table.
    std::sort(counters_.begin(), counters_.end(),
              [](const auto& a, const auto& b) { return a->values.Size() > b->values.Size(); });
    CountedStrings& all = counters_.front()->values;
    for (size_t k = 1; k < counters_.size(); ++k) {
        all.Merge(counters_[k]->values);
        counters_[k]->values = CountedStrings();
    }
    // Reading the values as phrases is most of the work left: it is shared with the helpers.
    std::vector<KeywordCounts> partCounts = ReadPhrases(all, helpers);
    // The raw values are read: their memory is the ranking's.
    counters_.clear();
    idle_.clear();
    KeywordCounts counts = std::move(partCounts[0]);
    for (size_t k = 1; k < partCounts.size(); ++k) {
        counts.parameters += partCounts[k].parameters;
        counts.counts.Merge(partCounts[k].counts);
        partCounts[k] = KeywordCounts();
    }
    return counts;
}

// The phrases of the values, read on this thread and the helpers, each a share of them into
// counts of its own. The shares are fixed: each reader's table has room for its share's
// phrases at once, where shares taken by turns could outgrow it, and a table of millions that
// grows takes twice its memory.
std::vector<KeywordCounts> KeywordTally::ReadPhrases(const CountedStrings& values,
                                                     HelperThreads* helpers) const {
    const unsigned helping =
        helpers == nullptr || values.Size() < kValuesForAThread ? 0 : helpers->Count();
    const size_t readers = size_t{helping} + 1;
    std::vector<KeywordCounts> readerCounts(readers);
    std::vector<char> failed(readers, 0);  // for want of memory
    const auto read = [&](unsigned reader) {
        KeywordCounts& counts = readerCounts[reader];
        try {
            PhraseNormaliser normaliser(table_, settings_);
            // A share's values give at most as many phrases: room for them at once, not by
            // growing the table step by step.
            counts.counts.Reserve(values.Size() / readers + 1, 0);
            PhraseBatch batch(settings_.unit);
            values.ForEachOfPart(reader, readers, [&](std::string_view value, int64_t count) {
                const std::string& phrase = normaliser.Normalise(value);
                if (!phrase.empty() && batch.Hold(phrase, count)) batch.CountInto(&counts);
            });
            batch.CountInto(&counts);
        } catch (const std::bad_alloc&) {
            failed[reader] = 1;
        }
    };
    if (helping == 0)
        read(0);
    else
        helpers->Run(helping, read);
    if (std::find(failed.begin(), failed.end(), 1) != failed.end()) throw std::bad_alloc();
    return readerCounts;
}

std::vector<KeywordEntry> RankKeywords(const KeywordCounts& counts, size_t top,
                                       HelperThreads* helpers) {
    // Ranked as views into the counts: only the entries kept are copied.
    std::vector<RankedPhrase> ranked;
    ranked.reserve(counts.counts.Size());
    counts.counts.ForEach([&](std::string_view phrase, int64_t count) {
        ranked.push_back(
            {count, {OrderedBytes(phrase, 0), OrderedBytes(phrase, sizeof(uint64_t))}, phrase});
    });
    const size_t kept = top == 0 ? ranked.size() : std::min(top, ranked.size());
    std::vector<RankedPhrase> first;
    if (helpers == nullptr || helpers->Count() == 0 || ranked.size() < kPhrasesForAThread) {
        RankFirst(&ranked, kept);
        first.swap(ranked);
    } else {
        first = RankInTwo(std::move(ranked), kept, helpers);
    }
    std::vector<KeywordEntry> entries;
    entries.reserve(kept);
    for (size_t k = 0; k < kept; ++k)
        entries.push_back({std::string(first[k].phrase), first[k].count});
    return entries;
}
