#include "run/record_reader.h"

#include <cstring>

RecordStep RecordReader::Next(ByteBuffer* record) {
    if (begin_ == end_ && !Refill()) {
        if (noMemory_) return RecordStep::kNoMemory;
        if (failed_) return RecordStep::kReadFailed;
        // The log's last line is a record even without its line end.
        return record->Length() > 0 ? RecordStep::kComplete : RecordStep::kEndOfLog;
    }
    const unsigned char* const bytes = block_.Data() + begin_;
    const size_t available = end_ - begin_;
    const void* lineEnd = std::memchr(bytes, '\n', available);
    const size_t take =
        lineEnd != nullptr
            ? static_cast<size_t>(static_cast<const unsigned char*>(lineEnd) - bytes) + 1
            : available;
    if (!record->ReserveMore(take)) return RecordStep::kNoMemory;
    std::memcpy(record->End(), bytes, take);
    record->SetLength(record->Length() + take);
    begin_ += take;
    return lineEnd != nullptr ? RecordStep::kComplete : RecordStep::kPartial;
}

// Reads the next block's text; a read that gives none (NULs, a held byte) is followed by
// another. False at the end of the log or on failure.
bool RecordReader::Refill() {
    begin_ = end_ = 0;
    if (failed_ || noMemory_) return false;
    if (!block_.Reserve(kBlockBytes)) {
        noMemory_ = true;
        return false;
    }
    while (end_ == 0 && !text_.Ended()) {
        const ssize_t got = text_.Read(block_.Data(), block_.Capacity());
        if (got < 0) {
            failed_ = true;
            return false;
        }
        end_ = static_cast<size_t>(got);
    }
    return end_ > 0;
}

int64_t RecordReader::BytesTaken() const {
    const LogSource& source = text_.Source();
    const auto waiting = static_cast<int64_t>(end_ - begin_);
    // A compressed log is counted in its compressed bytes, from which its text cannot be taken.
    if (source.Format() != LogFormat::kPlain || source.BytesRead() < waiting)
        return source.BytesRead();
    return source.BytesRead() - waiting;
}
