#pragma once

#include <cstddef>

// What a log is stored as, told by its first bytes, whatever its name; lzma alone, which has no
// signature to tell it by, by its name.
enum class LogFormat {
    kPlain,
    kGzip,
    kXz,
    kBzip2,
    kZstd,
    kLzma,    // xz's older format, with no signature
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
// short) are `head` is stored as. A log that ends within a signature, past its part that no text
// starts with, is of that format (and is cut short).
FormatMatch IdentifyFormat(const unsigned char* head, size_t length);

// The texts of lzma alone, which is told by the log's name.
FormatMatch LzmaFormat();

// The suffix that names a log compressed in the format ("" for kPlain and kUnread).
const char* CompressedSuffix(LogFormat format);

// What a log's name says it is stored as, for a format that nothing else tells: lzma alone has no
// signature, and its own tool goes by the suffix too. kPlain when the name says nothing.
LogFormat FormatByName(const char* name);
