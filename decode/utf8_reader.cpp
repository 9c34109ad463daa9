#include "decode/utf8_reader.h"

#include <cstring>

#include "decode/code_table.h"
#include "decode/escape.h"
#include "decode/run_settings.h"

namespace {

constexpr int kGroupBytes = 9;  // three escapes
constexpr int kEscapeBytes = 3;

// Code points that Windows and Mac keyboards send for a JIS character whose table entry
// holds another code point.
struct JisTwin {
    unsigned from;
    unsigned to;
};
constexpr JisTwin kJisTwins[] = {
    {0xFF5E, 0x301C}, {0x2225, 0x2016}, {0xFF0D, 0x2212}, {0xFFE0, 0x00A2},
    {0xFFE1, 0x00A3}, {0xFFE2, 0x00AC}, {0x2014, 0x2015},
};

// The code point of the UTF-8 group at p, or -1 unless it is three escapes of a real
// three-byte sequence (no overlong form, no surrogate).
int GroupCodePoint(const unsigned char* p) {
    const int b0 = EscapeByte(p);
    if (b0 < 0xE0 || b0 > 0xEF) return -1;
    const int b1 = EscapeByte(p + kEscapeBytes);
    if (b1 < 0x80 || b1 > 0xBF) return -1;
    if (b0 == 0xE0 && b1 < 0xA0) return -1;
    if (b0 == 0xED && b1 > 0x9F) return -1;
    const int b2 = EscapeByte(p + 2 * kEscapeBytes);
    if (b2 < 0x80 || b2 > 0xBF) return -1;
    return (b0 & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F);
}

int LookUp(unsigned codePoint, unsigned char* out, char outCode, int* produced) {
    const auto high = static_cast<unsigned char>(codePoint >> 8);
    const auto low = static_cast<unsigned char>(codePoint & 0xFF);
    return outCode == kOutCodeEuc ? UnicodeToEuc(high, low, out, produced)
                                  : UnicodeToSjis(high, low, out, produced);
}

int LookUpWithTwin(unsigned codePoint, unsigned char* out, char outCode, int* produced) {
    if (LookUp(codePoint, out, outCode, produced)) return 1;
    for (const JisTwin& twin : kJisTwins)
        if (twin.from == codePoint) return LookUp(twin.to, out, outCode, produced);
    return 0;
}

}  // namespace

int ProbeUtf8Run(const unsigned char* p) { return p[1] == 'E' || p[1] == 'e'; }

int ReadUtf8Run(const unsigned char* p, unsigned char* out, char outCode, ReaderResult* result) {
    result->consumed = 0;
    result->produced = 0;
    for (int s = 0;; s += kGroupBytes) {
        const int codePoint = GroupCodePoint(p + s);
        if (codePoint < 0) break;
        if (!LookUpWithTwin(static_cast<unsigned>(codePoint), out, outCode, &result->produced)) {
            std::memcpy(out + result->produced, p + s, kGroupBytes);
            result->produced += kGroupBytes;
        }
        result->consumed = s + kGroupBytes;
    }
    return result->consumed > 0;
}
