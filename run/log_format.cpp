#include "run/log_format.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr FormatMatch kGzip{LogFormat::kGzip, "the gzip data is truncated",
                            "the gzip data is corrupt", nullptr};
constexpr FormatMatch kXz{LogFormat::kXz, "the xz data is truncated", "the xz data is corrupt",
                          nullptr};
constexpr FormatMatch kBzip2{LogFormat::kBzip2, "the bzip2 data is truncated",
                             "the bzip2 data is corrupt", nullptr};
constexpr FormatMatch kZstd{LogFormat::kZstd, "the zstd data is truncated",
                            "the zstd data is corrupt", nullptr};
constexpr FormatMatch kLzma{LogFormat::kLzma, "the lzma data is truncated",
                            "the lzma data is corrupt", nullptr};
constexpr FormatMatch kLz4{LogFormat::kUnread, nullptr, nullptr,
                           "compressed with lz4, which is not read"};
constexpr FormatMatch kLzip{LogFormat::kUnread, nullptr, nullptr,
                            "compressed with lzip, which is not read"};
constexpr FormatMatch kLzop{LogFormat::kUnread, nullptr, nullptr,
                            "compressed with lzop, which is not read"};
constexpr FormatMatch kCompress{LogFormat::kUnread, nullptr, nullptr,
                                "compressed with compress, which is not read"};

// A format's first bytes: each byte of the log, masked, must equal the signature's. A log that
// ends within them matches when it holds at least the `whole` first ones, which no text starts
// with.
struct Signature {
    FormatMatch match;
    unsigned char bytes[kFormatHeadBytes];
    unsigned char mask[kFormatHeadBytes];
    size_t length;
    size_t whole;
};

constexpr unsigned char kAll = 0xFF;
constexpr unsigned char kHighNibble = 0xF0;

// Formats read, then formats that logrotate's compresscmd may write but that are not read. A
// bzip2 stream is "BZh", its level, then the magic of a block or of the stream's end; text may
// start with "BZh" and a digit, but a log that holds no more than that is a cut stream.
constexpr Signature kSignatures[] = {
    {kGzip, {0x1F, 0x8B}, {kAll, kAll}, 2, 2},
    {kXz, {0xFD, '7', 'z', 'X', 'Z', 0x00}, {kAll, kAll, kAll, kAll, kAll, kAll}, 6, 6},
    {kBzip2,
     {'B', 'Z', 'h', '0', 0x31, 0x41, 0x59, 0x26, 0x53, 0x59},
     {kAll, kAll, kAll, kHighNibble, kAll, kAll, kAll, kAll, kAll, kAll},
     10,
     4},
    {kBzip2,
     {'B', 'Z', 'h', '0', 0x17, 0x72, 0x45, 0x38, 0x50, 0x90},
     {kAll, kAll, kAll, kHighNibble, kAll, kAll, kAll, kAll, kAll, kAll},
     10,
     4},
    {kZstd, {0x28, 0xB5, 0x2F, 0xFD}, {kAll, kAll, kAll, kAll}, 4, 4},
    // A skippable frame, which parallel zstd writers put first.
    {kZstd, {0x50, 0x2A, 0x4D, 0x18}, {kHighNibble, kAll, kAll, kAll}, 4, 4},
    {kLz4, {0x04, 0x22, 0x4D, 0x18}, {kAll, kAll, kAll, kAll}, 4, 4},
    {kLz4, {0x02, 0x21, 0x4C, 0x18}, {kAll, kAll, kAll, kAll}, 4, 4},
    {kLzip, {'L', 'Z', 'I', 'P', 0x01}, {kAll, kAll, kAll, kAll, kAll}, 5, 5},
    {kLzop,
     {0x89, 'L', 'Z', 'O', 0x00, 0x0D, 0x0A, 0x1A, 0x0A},
     {kAll, kAll, kAll, kAll, kAll, kAll, kAll, kAll, kAll},
     9,
     9},
    {kCompress, {0x1F, 0x9D}, {kAll, kAll}, 2, 2},
};

bool Matches(const Signature& signature, const unsigned char* head, size_t length) {
    // Fewer bytes than the signature's only where the log ends there.
    const bool endsWithin = length < signature.length && length < kFormatHeadBytes;
    if (length < (endsWithin ? signature.whole : signature.length)) return false;
    for (size_t k = 0; k < std::min(length, signature.length); ++k)
        if ((head[k] & signature.mask[k]) != signature.bytes[k]) return false;
    return true;
}

}  // namespace

FormatMatch IdentifyFormat(const unsigned char* head, size_t length) {
    for (const Signature& signature : kSignatures)
        if (Matches(signature, head, length)) return signature.match;
    return {LogFormat::kPlain, nullptr, nullptr, nullptr};
}

FormatMatch LzmaFormat() { return kLzma; }

const char* CompressedSuffix(LogFormat format) {
    switch (format) {
        case LogFormat::kGzip:
            return ".gz";
        case LogFormat::kXz:
            return ".xz";
        case LogFormat::kBzip2:
            return ".bz2";
        case LogFormat::kZstd:
            return ".zst";
        case LogFormat::kLzma:
            return ".lzma";
        case LogFormat::kPlain:
        case LogFormat::kUnread:
            break;
    }
    return "";
}

LogFormat FormatByName(const char* name) {
    const size_t length = std::strlen(name);
    const char* suffix = CompressedSuffix(LogFormat::kLzma);
    const size_t suffixLength = std::strlen(suffix);
    return length > suffixLength && std::strcmp(name + length - suffixLength, suffix) == 0
               ? LogFormat::kLzma
               : LogFormat::kPlain;
}
