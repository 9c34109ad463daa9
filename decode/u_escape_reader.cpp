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

// The two forms of a unit's escape: JavaScript's "%uXXXX" (escape() wrote "u"; "%U" is read too)
// and JSON's "\uXXXX" (a lower-case "u" only).
struct PercentU {
    static int Probe(const unsigned char* p, const unsigned char* end) {
        return ProbeUEscapeRun(p, end);
    }
};
struct JsonU {
    static int Probe(const unsigned char* p, const unsigned char* end) {
        return ProbeJsonEscapeRun(p, end);
    }
};

// The unit of the escape at p, or -1.
template <class Form>
int UnitAt(const unsigned char* p, const unsigned char* end) {
    if (end - p < kUEscapeBytes || !Form::Probe(p, end)) return -1;
    return ParseHex(p + 2, kUnitDigits, false);
}

// The input length of the character at p, one unit or a surrogate pair of the same form, and
// its code point; 0 when p holds none.
template <class Form>
int ReadCharacter(const unsigned char* p, const unsigned char* end, unsigned* codePoint) {
    const int unit = UnitAt<Form>(p, end);
    if (unit < kFirstReadUnit || IsLowSurrogate(unit)) return 0;
    if (!IsHighSurrogate(unit)) {
        *codePoint = static_cast<unsigned>(unit);
        return kUEscapeBytes;
    }
    const int low = UnitAt<Form>(p + kUEscapeBytes, end);
    if (!IsLowSurrogate(low)) return 0;
    *codePoint =
        kFirstSupplementary + (static_cast<unsigned>(unit - kFirstHighSurrogate) << kSurrogateBits |
                               static_cast<unsigned>(low - kFirstLowSurrogate));
    return 2 * kUEscapeBytes;
}

template <class Form>
int ReadRun(const unsigned char* p, const unsigned char* end, unsigned char* out,
            DecodeContext* context, ReaderResult* result) {
    const OutputEncoding& encoding = *context->encoding;
    int consumed = 0;  // kept apart from *result: the writers' byte stores could alias it
    int produced = 0;
    for (;;) {
        const unsigned char* character = p + consumed;
        unsigned codePoint = 0;
        const int length = ReadCharacter<Form>(character, end, &codePoint);
        if (length == 0) break;
        WriteCodePointOrKeep(encoding, *context->table, codePoint, character, length, out,
                             &produced);
        consumed += length;
    }
    *result = {consumed, produced};
    return consumed > 0;
}

}  // namespace

int ProbeUEscapeRun(const unsigned char* p, const unsigned char* end) {
    return end - p >= 2 && p[0] == '%' && (p[1] == 'u' || p[1] == 'U');
}

int ProbeJsonEscapeRun(const unsigned char* p, const unsigned char* end) {
    return end - p >= 2 && p[0] == '\\' && p[1] == 'u';
}

int ReadUEscapeRun(const unsigned char* p, const unsigned char* end, unsigned char* out,
                   DecodeContext* context, ReaderResult* result) {
    return ReadRun<PercentU>(p, end, out, context, result);
}

int ReadJsonEscapeRun(const unsigned char* p, const unsigned char* end, unsigned char* out,
                      DecodeContext* context, ReaderResult* result) {
    return ReadRun<JsonU>(p, end, out, context, result);
}
