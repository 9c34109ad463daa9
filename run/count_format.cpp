/*
 * Formats a status text by replacing the first "%d" of the format with a decimal int and writing
 * into a fixed buffer. The text is cut off at the buffer's end and ends with a NUL whenever the
 * size is nonzero.
 */
#include "run/count_format.h"

#include <charconv>
#include <cstring>

namespace {

// Appends n bytes at *at, stopping at `end` (which is kept for the NUL).
void Append(char** at, char* end, const char* bytes, size_t n) {
    const size_t room = static_cast<size_t>(end - *at);
    // The copy is clipped to the room left: with 3 bytes of room, 5 asked for copies 3.
    if (n > room) n = room;
    std::memcpy(*at, bytes, n);
    *at += n;
}

}  // namespace

void FormatCount(char* buffer, size_t size, const char* format, int value) {
    if (size == 0) return;
    char* at = buffer;
    char* const end = buffer + size - 1;
    const char* mark = std::strstr(format, "%d");
    if (mark == nullptr) {
        Append(&at, end, format, std::strlen(format));
    } else {
        // Enough for any 32-bit int: "-2147483648" is 11 characters.
        char digits[16];
        const std::to_chars_result number = std::to_chars(digits, digits + sizeof digits, value);
        Append(&at, end, format, static_cast<size_t>(mark - format));
        Append(&at, end, digits, static_cast<size_t>(number.ptr - digits));
        // The "%d" itself is skipped, and the rest of the format is copied as it is.
        Append(&at, end, mark + 2, std::strlen(mark + 2));
    }
    *at = '\0';
}
