#include "run/record_reader.h"

#include <cstring>

#include "platform/system/text_stream.h"

RecordStep ReadRecordBlock(TextInput& input, RecordBuffer* record) {
    size_t available = 0;
    const char* bytes = input.Peek(&available);
    if (bytes == nullptr) {
        if (input.Failed()) return RecordStep::kReadFailed;
        return record->Length() > 0 ? RecordStep::kComplete : RecordStep::kEndOfLog;
    }
    const void* lineEnd = std::memchr(bytes, '\n', available);
    const size_t take = lineEnd != nullptr
                            ? static_cast<size_t>(static_cast<const char*>(lineEnd) - bytes) + 1
                            : available;
    if (!record->Append(bytes, take)) return RecordStep::kNoMemory;
    input.Consume(take);
    return lineEnd != nullptr ? RecordStep::kComplete : RecordStep::kPartial;
}
