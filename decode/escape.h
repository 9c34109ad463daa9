#pragma once

#include <cstring>

#include "decode/hex_digits.h"

// Escapes: a "%" and two hex digits. Helpers shared by the line decoder and the readers.

constexpr int kEscapeBytes = 3;

// The byte named by the escape at p ("%" and two hex digits of either case), or -1 when p does
// not hold one before `end`, the end of the record.
inline int EscapeByte(const unsigned char* p, const unsigned char* end) {
    if (end - p < kEscapeBytes || p[0] != '%') return -1;
    return HexPairValue(p[1], p[2]);
}

// Web servers write the raw bytes of a request line or header in their logs as "\xHH".
constexpr int kHexEscapeBytes = 4;
constexpr int kFirstHexEscapeByte = 0x80;

// The byte 80-FF named by the "\xHH" at p (digits of either case), or -1. Lower bytes stay as
// the server wrote them ("\x22" is a quote inside a quoted field, "\x1b" a terminal's escape).
inline int HexEscapeByte(const unsigned char* p, const unsigned char* end) {
    if (end - p < kHexEscapeBytes || p[0] != '\\' || p[1] != 'x') return -1;
    const int byte = HexPairValue(p[2], p[3]);
    return byte >= kFirstHexEscapeByte ? byte : -1;
}

// The first byte that is no ASCII: with raw bytes read, bytes 80-FF of the log are read too.
constexpr unsigned char kFirstRawByte = 0x80;

// What ends a run besides what its form allows: with backslash escapes read ("\x" or JSON's
// "\u"), a backslash is never a byte of its own (the writer wrote a real one as "\\"); with raw
// bytes read, a raw byte starts a run of its own. Held as the bytes to compare with, so that
// the check costs two comparisons: a NUL, the backslash's stand-in when it is off, is no
// byte of a pair either.
struct RunBreaks {
    RunBreaks(bool backslashEscapes, bool rawBytes)
        : backslash(backslashEscapes ? '\\' : '\0'), firstRaw(rawBytes ? 0x80 : 0x100) {}
    bool IsBackslash(unsigned char c) const { return c == backslash; }
    bool IsRaw(unsigned char c) const { return c >= firstRaw; }

    unsigned char backslash;
    int firstRaw;
};

// Writes the upper-case escape of each of the `length` bytes at `input`: how a raw byte that
// no reader takes, or whose character the output cannot write, is kept.
inline void WriteEscapes(const unsigned char* input, int length, unsigned char* out,
                         int* produced) {
    static const char kDigits[] = "0123456789ABCDEF";
    for (int k = 0; k < length; ++k) {
        unsigned char* const escape = out + *produced + k * kEscapeBytes;
        escape[0] = '%';
        escape[1] = static_cast<unsigned char>(kDigits[input[k] >> 4]);
        escape[2] = static_cast<unsigned char>(kDigits[input[k] & 0x0F]);
    }
    *produced += length * kEscapeBytes;
}

// The three forms of a run, for the readers: "%HH" escapes, "\x" escapes and raw bytes. A run is
// written in one form, which its first byte shows. Each form says how it reads a byte, what
// ends its runs, and how it keeps input that it cannot write as a character: escapes as they
// stand, raw bytes as escapes, so that the output stays text of its encoding.
struct PercentEscape {
    static constexpr int kLength = kEscapeBytes;
    static bool IsIntroducer(unsigned char c) { return c == '%'; }
    static int Byte(const unsigned char* p, const unsigned char* end) { return EscapeByte(p, end); }
    static bool EndsRun(unsigned char c, RunBreaks breaks) {
        return breaks.IsBackslash(c) || breaks.IsRaw(c);
    }
    static void Keep(const unsigned char* input, int length, unsigned char* out, int* produced) {
        std::memcpy(out + *produced, input, static_cast<size_t>(length));
        *produced += length;
    }
};

struct HexEscape {
    static constexpr int kLength = kHexEscapeBytes;
    static bool IsIntroducer(unsigned char c) { return c == '\\'; }
    static int Byte(const unsigned char* p, const unsigned char* end) {
        return HexEscapeByte(p, end);
    }
    static bool EndsRun(unsigned char c, RunBreaks breaks) { return c == '%' || breaks.IsRaw(c); }
    static void Keep(const unsigned char* input, int length, unsigned char* out, int* produced) {
        PercentEscape::Keep(input, length, out, produced);
    }
};

struct RawByte {
    static constexpr int kLength = 1;
    static bool IsIntroducer(unsigned char) { return false; }
    static int Byte(const unsigned char* p, const unsigned char* end) { return p != end ? *p : -1; }
    static bool EndsRun(unsigned char c, RunBreaks breaks) {
        return c == '%' || breaks.IsBackslash(c);
    }
    static void Keep(const unsigned char* input, int length, unsigned char* out, int* produced) {
        WriteEscapes(input, length, out, produced);
    }
};

// A byte of a run of "%HH" escapes decoded ahead (escape_run.h): a reader goes through the
// decoded bytes one a step, and keeps a byte as its escape was written, from `input`, the run's
// first escape, on. The decoded bytes are followed by NULs, which no reading takes, so that a
// byte is read without a look at the end.
struct DecodedEscape {
    static constexpr int kLength = 1;
    static constexpr int kEndBytes = 4;  // NULs after the bytes: a whole UTF-8 character's room
    const unsigned char* bytes;
    const unsigned char* input;

    static int Byte(const unsigned char* at, const unsigned char*) { return *at; }
    // The escapes as written of what starts at `at` among the decoded bytes.
    const unsigned char* InputAt(const unsigned char* at) const {
        return input + (at - bytes) * kEscapeBytes;
    }
    void Keep(const unsigned char* at, int length, unsigned char* out, int* produced) const {
        PercentEscape::Keep(InputAt(at), length * kEscapeBytes, out, produced);
    }
};

// True when the run at p, whose first byte is an escape's introducer, is written in "\x" form.
inline bool IsHexEscapeRun(const unsigned char* p, const unsigned char* end) {
    return p != end && *p == '\\';
}

// True when the run at p is one of raw bytes.
inline bool IsRawRun(const unsigned char* p, const unsigned char* end) {
    return p != end && *p >= kFirstRawByte;
}

// Calls read with the form of the run at p, told by its first byte (a backslash, a byte 80-FF,
// else "%"), and returns what it returns: read(HexEscape{}), read(RawByte{}) or
// read(PercentEscape{}). The form is chosen once a run, so the reading of its bytes is
// compiled for each form.
template <class Read>
[[gnu::always_inline]] inline auto ReadInItsForm(const unsigned char* p, const unsigned char* end,
                                                 Read read) {
    if (IsHexEscapeRun(p, end)) return read(HexEscape{});
    if (IsRawRun(p, end)) return read(RawByte{});
    return read(PercentEscape{});
}

// True when the two digits name one of the 28 reserved ASCII characters. The first digit is
// compared exactly; the second may be lower case only in the rows that allow it.
bool IsReservedEscape(unsigned char first, unsigned char second);
