/*
 * Checks IdentifyFormat, which sorts a log by its first bytes into plain text, a compressed format
 * that is read (gzip, xz, bzip2, zstd), or a format that is named but not read (kUnread). Each
 * case gives a head no longer than kFormatHeadBytes, the format expected, and the word the match's
 * messages must contain. A read format must come with truncated and corrupt messages, an unread
 * one with a refusal, and text with no message at all. The second test feeds growing prefixes of
 * one bzip2 head to show that only the given length is looked at.
 */
#include "run/log_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FormatCase {
    const char* name;
    // Heads that contain NUL bytes are built with an explicit length, because building a string
    // from a literal alone would stop at the first NUL.
    std::string head;  // the log's first bytes
    LogFormat format;
    // The word is searched for with a space before it, so it must stand apart in the message, as
    // in "... gzip ...".
    const char* word;  // the format as its messages name it; "" for a plain log
};

// Most formats need their whole signature. For xz, a head cut at five bytes is text, while gzip's
// two signature bytes alone are gzip. For bzip2, a head that ends right after the level digit is
// bzip2, but a byte after the digit that cannot follow it, as in "BZh9 GET /", makes the head
// text.
TEST(LogFormat, TellsEachFormatByItsFirstBytesAndTakesTheRestForText) {
    // Each format by its first bytes; a head cut short of a signature, or one byte off it, is text.
    const FormatCase cases[] = {
        {"gzip", std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10), LogFormat::kGzip,
         "gzip"},
        {"xz", std::string("\xFD\x37zXZ\x00\x00\x04\xE6\xD6", 10), LogFormat::kXz, "xz"},
        {"bzip2, a block first", "BZh9\x31\x41\x59\x26\x53\x59", LogFormat::kBzip2, "bzip2"},
        {"bzip2, level 1", "BZh1\x31\x41\x59\x26\x53\x59", LogFormat::kBzip2, "bzip2"},
        {"bzip2 of an empty log", "BZh9\x17\x72\x45\x38\x50\x90", LogFormat::kBzip2, "bzip2"},
        {"zstd", "\x28\xB5\x2F\xFD\x24\x05", LogFormat::kZstd, "zstd"},
        {"zstd, a skippable frame first", "\x50\x2A\x4D\x18\x04", LogFormat::kZstd, "zstd"},
        {"zstd, the last skippable frame", "\x5F\x2A\x4D\x18\x04", LogFormat::kZstd, "zstd"},
        {"lz4", "\x04\x22\x4D\x18\x64\x40", LogFormat::kUnread, "lz4"},
        {"lz4, legacy frames", "\x02\x21\x4C\x18", LogFormat::kUnread, "lz4"},
        {"lzip", "LZIP\x01\x0C", LogFormat::kUnread, "lzip"},
        {"lzop", std::string("\x89LZO\x00\x0D\x0A\x1A\x0A\x10", 10), LogFormat::kUnread, "lzop"},
        {"compress", "\x1F\x9D\x90", LogFormat::kUnread, "compress"},

        {"a request", "GET / HTTP", LogFormat::kPlain, ""},
        {"an empty log", "", LogFormat::kPlain, ""},
        {"a UTF-8 mark, then text", "\xEF\xBB\xBFGET /", LogFormat::kPlain, ""},
        {"gzip's first byte alone", "\x1F", LogFormat::kPlain, ""},
        {"xz cut short", "\xFD\x37zXZ", LogFormat::kPlain, ""},
        {"bzip2 cut within its block's magic", "BZh9\x31\x41\x59\x26\x53", LogFormat::kBzip2,
         "bzip2"},
        {"bzip2's signature alone", "BZh9", LogFormat::kBzip2, "bzip2"},
        {"gzip's signature alone", "\x1F\x8B", LogFormat::kGzip, "gzip"},
        {"zstd cut short", "\x28\xB5\x2F", LogFormat::kPlain, ""},
        {"lzop cut short", std::string("\x89LZO\x00\x0D\x0A\x1A", 8), LogFormat::kPlain, ""},
        {"BZh and a word", "BZh, text", LogFormat::kPlain, ""},
        {"BZh and a level, then text", "BZh9 GET /", LogFormat::kPlain, ""},
        {"gzip's second byte off by one", "\x1F\x8C\x08\x00", LogFormat::kPlain, ""},
        {"a skippable frame's magic off", "\x60\x2A\x4D\x18", LogFormat::kPlain, ""},
        {"LZIP in text", "LZIP text", LogFormat::kPlain, ""},
    };
    for (const FormatCase& c : cases) {
        const auto* head = reinterpret_cast<const unsigned char*>(c.head.data());
        // A head longer than kFormatHeadBytes would test bytes the program never reads ahead, so
        // such a case stops the test.
        ASSERT_LE(c.head.size(), kFormatHeadBytes) << c.name;
        const FormatMatch match = IdentifyFormat(head, c.head.size());
        EXPECT_EQ(match.format, c.format) << c.name;
        const std::string word = std::string(" ") + c.word;
        // The fields that must be set depend on the expected format. Plain text carries no
        // message, an unread format only a refusal, and a read format both truncated and corrupt
        // but no refusal.
        switch (c.format) {
            case LogFormat::kPlain:
                EXPECT_EQ(match.truncated, nullptr) << c.name;
                EXPECT_EQ(match.corrupt, nullptr) << c.name;
                EXPECT_EQ(match.refusal, nullptr) << c.name;
                break;
            case LogFormat::kUnread:
                ASSERT_NE(match.refusal, nullptr) << c.name;
                EXPECT_NE(std::string(match.refusal).find(word), std::string::npos)
                    << c.name << ": " << match.refusal;
                EXPECT_EQ(match.truncated, nullptr) << c.name;
                break;
            // The default case covers the four read formats, gzip, xz, bzip2 and zstd.
            default:
                ASSERT_NE(match.truncated, nullptr) << c.name;
                ASSERT_NE(match.corrupt, nullptr) << c.name;
                EXPECT_NE(std::string(match.truncated).find(word), std::string::npos)
                    << c.name << ": " << match.truncated;
                EXPECT_NE(std::string(match.corrupt).find(word), std::string::npos)
                    << c.name << ": " << match.corrupt;
                EXPECT_EQ(match.refusal, nullptr) << c.name;
                break;
        }
    }
}

// Only the head's bytes are read: a log that ends within bzip2's signature is text, one that
// holds it whole is bzip2 (and cut short), one that goes on as text is text.
TEST(LogFormat, ReadsNoFurtherThanTheHeadItIsGiven) {
    const std::string bzip2 = "BZh9\x31\x41\x59\x26\x53\x59";
    const auto* head = reinterpret_cast<const unsigned char*>(bzip2.data());
    // Lengths 0 to 3 stop short of the four-byte signature and give text. Lengths 4 to 10 give
    // bzip2, including heads cut within the block's magic. For example, length 9 ends just before
    // the last byte.
    for (size_t length = 0; length < 4; ++length)
        EXPECT_EQ(IdentifyFormat(head, length).format, LogFormat::kPlain) << length;
    for (size_t length = 4; length <= bzip2.size(); ++length)
        EXPECT_EQ(IdentifyFormat(head, length).format, LogFormat::kBzip2) << length;
}

}  // namespace
