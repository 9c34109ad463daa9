#pragma once

#include <cstddef>

// What a log is stored as, told by its first bytes, whatever its name.
enum class LogFormat {
    kPlain,
    kGzip,
    kXz,
    kBzip2,
    kZstd,
    kUnread,  // compressed in a format that is not read
};

// The first bytes that tell the formats apart.
constexpr size_t kFormatHeadBytes = 10;

// A format and what to say of its faults; null where nothing can be said.
struct FormatMatch {
    LogFormat format;
    const char* truncated;  // a format read: its data ends early
    const char* corrupt;    // a format read: its data is damaged
    const char* refusal;    // kUnread: why the log is not read
};

// What the log whose first `length` bytes (at most kFormatHeadBytes; fewer when the log is that
// short) are `head` is stored as.
FormatMatch IdentifyFormat(const unsigned char* head, size_t length);
