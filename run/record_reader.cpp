#include "run/record_reader.h"

#include <cstring>

#include "platform/system/text_stream.h"

namespace {

// Copies n bytes without their NULs; returns how many were copied.
size_t CopyWithoutNuls(unsigned char* to, const char* from, size_t n) {
    std::memcpy(to, from, n);
    if (std::memchr(to, 0, n) == nullptr) return n;
    size_t kept = 0;
    for (size_t k = 0; k < n; ++k)
        if (to[k] != 0) to[kept++] = to[k];
    return kept;
}

}  // namespace

size_t ReadRecord(TextInput& input, unsigned char* record, size_t capacity) {
    const size_t limit = capacity - 1;
    size_t length = 0;
    while (length < limit) {
        size_t available = 0;
        const char* bytes = input.Peek(&available);
        if (bytes == nullptr) break;
        size_t take = available < limit - length ? available : limit - length;
        const void* lineEnd = std::memchr(bytes, '\n', take);
        if (lineEnd != nullptr)
            take = static_cast<size_t>(static_cast<const char*>(lineEnd) - bytes) + 1;
        length += CopyWithoutNuls(record + length, bytes, take);
        input.Consume(take);
        if (lineEnd != nullptr) break;
    }
    return length;
}
