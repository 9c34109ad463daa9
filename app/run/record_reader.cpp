/*
 * Copies bytes from the input's ready block into the record, up to and including the first LF, and
 * consumes them. When no LF is found, it takes the whole block and reports kPartial, so the caller
 * asks again.
 */
#include "app/run/record_reader.h"

#include <cstring>

#include "app/run/text_input.h"

RecordStep ReadRecordBlock(TextInput& input, ByteBuffer* record) {
    size_t available = 0;
    const char* bytes = input.Peek(&available);
    if (bytes == nullptr) {
        if (input.Failed()) return RecordStep::kReadFailed;
        // A last line without an LF, left in the record by earlier kPartial steps, comes back as
        // kComplete before kEndOfLog.
        return record->Length() > 0 ? RecordStep::kComplete : RecordStep::kEndOfLog;
    }
    const void* lineEnd = std::memchr(bytes, '\n', available);
    // With 10 bytes ready and an LF at index 3, take is 4.
    const size_t take = lineEnd != nullptr
                            ? static_cast<size_t>(static_cast<const char*>(lineEnd) - bytes) + 1
                            : available;
    if (!record->ReserveMore(take)) return RecordStep::kNoMemory;
    std::memcpy(record->End(), bytes, take);
    record->SetLength(record->Length() + take);
    input.Consume(take);
    return lineEnd != nullptr ? RecordStep::kComplete : RecordStep::kPartial;
}
