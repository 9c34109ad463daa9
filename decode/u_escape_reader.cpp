#include "decode/u_escape_reader.h"

#include "decode/hex_digits.h"

namespace {

constexpr int kUEscapeBytes = 6;  // "%u" and four hex digits
constexpr int kUnitDigits = 4;
constexpr int kFirstReadUnit = 0xA0;  // below: ASCII and the C1 controls
constexpr int kFirstHighSurrogate = 0xD800;
constexpr int kFirstLowSurrogate = 0xDC00;
constexpr int kLastLowSurrogate = 0xDFFF;
constexpr unsigned kFirstSupplementary = 0x10000;
constexpr int kSurrogateBits = 10;

bool IsHighSurrogate(int unit) { return unit >= kFirstHighSurrogate && unit < kFirstLowSurrogate; }
bool IsLowSurrogate(int unit) { return unit >= kFirstLowSurrogate && unit <= kLastLowSurrogate; }

// The unit of the "%uXXXX" at p, or -1.
int UnitAt(const unsigned char* p, const unsigned char* end) {
    if (end - p < kUEscapeBytes || !ProbeUEscapeRun(p, end)) return -1;
    return ParseHex(p + 2, kUnitDigits, false);
}

// The input length of the character at p, one unit or a surrogate pair, and its code point; 0
// when p holds none.
int ReadCharacter(const unsigned char* p, const unsigned char* end, unsigned* codePoint) {
    const int unit = UnitAt(p, end);
    if (unit < kFirstReadUnit || IsLowSurrogate(unit)) return 0;
    if (!IsHighSurrogate(unit)) {
        *codePoint = static_cast<unsigned>(unit);
        return kUEscapeBytes;
    }
    const int low = UnitAt(p + kUEscapeBytes, end);
    if (!IsLowSurrogate(low)) return 0;
    *codePoint =
        kFirstSupplementary + (static_cast<unsigned>(unit - kFirstHighSurrogate) << kSurrogateBits |
                               static_cast<unsigned>(low - kFirstLowSurrogate));
    return 2 * kUEscapeBytes;
}

}  // namespace

int ProbeUEscapeRun(const unsigned char* p, const unsigned char* end) {
    return end - p >= 2 && p[0] == '%' && (p[1] == 'u' || p[1] == 'U');
}

int ReadUEscapeRun(const unsigned char* p, const unsigned char* end, unsigned char* out,
                   DecodeContext* context, ReaderResult* result) {
    const OutputEncoding& encoding = *context->encoding;
    int consumed = 0;  // kept apart from *result: the writers' byte stores could alias it
    int produced = 0;
    for (;;) {
        const unsigned char* character = p + consumed;
        unsigned codePoint = 0;
        const int length = ReadCharacter(character, end, &codePoint);
        if (length == 0) break;
        WriteCodePointOrKeep(encoding, *context->table, codePoint, character, length, out,
                             &produced);
        consumed += length;
    }
    *result = {consumed, produced};
    return consumed > 0;
}
