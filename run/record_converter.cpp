#include "run/record_converter.h"

#include <cstring>

#include "decode/line_decoder.h"
#include "run/line_feeds.h"

namespace {

constexpr unsigned char kCr = '\r';
constexpr unsigned char kLf = '\n';

// Writes the decoded record's line end as CR LF. A record holds one LF at most, as its last
// byte, and the decoder neither adds an LF nor moves it (the fuzzer checks both), so only the
// last byte needs a look. Returns the new length.
size_t ExpandLineEnd(unsigned char* text, size_t n) {
    if (n == 0 || text[n - 1] != kLf) return n;
    text[n - 1] = kCr;
    text[n] = kLf;
    return n + 1;
}

// The start of the record that holds `at`, in a text whose records from `from` on are whole.
const unsigned char* StartOfRecordAt(const unsigned char* from, const unsigned char* at) {
    const auto* lf =
        static_cast<const unsigned char*>(memrchr(from, kLf, static_cast<size_t>(at - from)));
    return lf != nullptr ? lf + 1 : from;
}

}  // namespace

size_t RecordConverter::OutputRoomFor(size_t length) {
    return MaxDecodedLength(length) + length / 16;
}

bool RecordConverter::Convert(const unsigned char* text, size_t length, ByteBuffer* out,
                              int64_t* records, const FilterMarks* marks) {
    // Enough for most texts at once; a text that needs more makes the buffer grow.
    if (!out->ReserveMore(MaxDecodedLength(length, context_) + length / 16)) return false;
    const auto* const chars = reinterpret_cast<const char*>(text);
    if (marks == nullptr) {
        if (!FindFilterMarks(chars, length, settings_.filter, &marks_)) return false;
        marks = &marks_;
    }
    const unsigned char* const end = text + length;
    if (settings_.doubleDecode) {
        // Room for any record of the text read undone.
        if (!undone_.Reserve(length)) return false;
        context_.undone = undone_.Data();
    }
    BufferRecordFilter filter(chars, *marks, settings_.filter);
    if (settings_.filter == RecordFilter::kPagesOnly)
        return ConvertPages(text, end, out, records, &filter, *marks);
    // Every record that holds no mark passes: those before the next mark's record are
    // converted in one run, and the filter is asked only of the record that holds it.
    auto mark = marks->begin();
    for (const unsigned char* record = text; record != end;) {
        const auto offset = static_cast<size_t>(record - text);
        while (mark != marks->end() && *mark < offset) ++mark;
        const unsigned char* const runEnd =
            mark == marks->end() ? end : StartOfRecordAt(record, text + *mark);
        if (runEnd != record) {
            if (!ConvertRun(&record, runEnd, out, records)) return false;
            continue;
        }
        if (!ConvertRecord(&record, end, &filter, out)) return false;
        ++*records;
    }
    return true;
}

// Page requests only: a record passes when it holds a mark, and most hold none. So only the
// records of the marks are read; the others are counted and left.
bool RecordConverter::ConvertPages(const unsigned char* text, const unsigned char* end,
                                   ByteBuffer* out, int64_t* records, BufferRecordFilter* filter,
                                   const FilterMarks& marks) {
    const unsigned char* record = text;
    for (const size_t mark : marks) {
        if (text + mark < record) continue;  // in the record just converted
        const unsigned char* const start = StartOfRecordAt(record, text + mark);
        *records += static_cast<int64_t>(CountLineFeeds(record, start));
        record = start;
        if (!ConvertRecord(&record, end, filter, out)) return false;
        ++*records;
    }
    // The last record may lack its LF.
    *records += static_cast<int64_t>(CountLineFeeds(record, end));
    if (record != end && end[-1] != kLf) ++*records;
    return true;
}

// Converts the records from *record to runEnd, which all reach the output, and moves *record
// there.
bool RecordConverter::ConvertRun(const unsigned char** record, const unsigned char* runEnd,
                                 ByteBuffer* out, int64_t* records) {
    while (*record != runEnd) {
        // Room for the run decoded and a CR; Convert's room at once usually holds it.
        const size_t room = MaxDecodedLength(static_cast<size_t>(runEnd - *record), context_) + 1;
        if (out->Capacity() - out->Length() < room && !out->ReserveMore(room)) return false;
        out->SetLength(out->Length() + DecodeRecordsWithCrLf(*record, runEnd, out->End(),
                                                             out->Capacity() - out->Length(),
                                                             &context_, record, records));
    }
    return true;
}

// Converts the record at *record, in a text that ends at `end`, and moves *record past it.
// Inlined into Convert's loop: a call and the registers it saves are a cost for every record.
[[gnu::always_inline]] inline bool RecordConverter::ConvertRecord(const unsigned char** record,
                                                                  const unsigned char* end,
                                                                  BufferRecordFilter* filter,
                                                                  ByteBuffer* out) {
    const unsigned char* const start = *record;
    // The decoder finds where a record ends, and the filter looks once it is decoded; but where
    // the filter drops most records it looks first.
    const bool filterFirst = settings_.filter == RecordFilter::kPagesOnly;
    if (filterFirst) {
        const auto* lf = static_cast<const unsigned char*>(
            std::memchr(start, kLf, static_cast<size_t>(end - start)));
        *record = lf != nullptr ? lf + 1 : end;
        if (!filter->Passes(reinterpret_cast<const char*>(start),
                            static_cast<size_t>(*record - start)))
            return true;
        end = *record;
    }
    // Room for the rest of the text decoded, and a CR before the record's LF.
    // Convert's room at once usually holds it: then the buffer needs no call.
    const size_t room = MaxDecodedLength(static_cast<size_t>(end - start), context_) + 1;
    if (out->Capacity() - out->Length() < room && !out->ReserveMore(room)) return false;
    const int decoded = DecodeRecord(start, end, out->End(), &context_, record);
    context_.kanjiSeen = false;  // the katakana rule looks within one record
    if (filterFirst ||
        filter->Passes(reinterpret_cast<const char*>(start), static_cast<size_t>(*record - start)))
        out->SetLength(out->Length() + ExpandLineEnd(out->End(), static_cast<size_t>(decoded)));
    return true;
}
