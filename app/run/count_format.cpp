#include "app/run/count_format.h"

#include <charconv>
#include <cstring>

namespace {

// Appends n bytes at *at, stopping at `end` (which is kept for the NUL).
void Append(char** at, char* end, const char* bytes, size_t n) {
    const size_t room = static_cast<size_t>(end - *at);
    if (n > room) n = room;
    std::memcpy(*at, bytes, n);
    *at += n;
}

// A format split around its "%d". The run formats the same format for every record, so the
// split of the last one is kept.
struct SplitFormat {
    const char* format = nullptr;
    size_t prefix = 0;             // bytes before "%d", or the whole format when it has none
    const char* suffix = nullptr;  // after "%d"; null when there is no "%d"
    size_t suffixLength = 0;
};

const SplitFormat& Split(const char* format) {
    static thread_local SplitFormat last;
    if (last.format == format) return last;
    last.format = format;
    const char* mark = std::strstr(format, "%d");
    last.prefix = mark != nullptr ? static_cast<size_t>(mark - format) : std::strlen(format);
    last.suffix = mark != nullptr ? mark + 2 : nullptr;
    last.suffixLength = mark != nullptr ? std::strlen(mark + 2) : 0;
    return last;
}

}  // namespace

void FormatCount(char* buffer, size_t size, const char* format, int64_t value) {
    if (size == 0) return;
    char* at = buffer;
    char* const end = buffer + size - 1;
    const SplitFormat& split = Split(format);
    Append(&at, end, format, split.prefix);
    if (split.suffix != nullptr) {
        char digits[24];
        const std::to_chars_result number = std::to_chars(digits, digits + sizeof digits, value);
        Append(&at, end, digits, static_cast<size_t>(number.ptr - digits));
        Append(&at, end, split.suffix, split.suffixLength);
    }
    *at = '\0';
}
