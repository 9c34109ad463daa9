#include "decode/utf8_reader.h"

#include <cstring>

#include "decode/escape.h"

namespace {

constexpr int kEscapeBytes = 3;
constexpr int kFirstContinuation = 0x80;
constexpr int kLastContinuation = 0xBF;

// What a lead byte allows: the length of its sequence and the range of the byte after it,
// narrower than a continuation's where that rules out overlong forms, surrogates and code
// points past U+10FFFF.
struct LeadRule {
    int length;  // 0: no lead of a three- or four-byte sequence
    int secondFirst;
    int secondLast;
};

LeadRule RuleOf(int lead) {
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// The input length of the UTF-8 group at p (9 or 12 bytes) and its code point, or 0 unless
// it is three or four escapes forming a real sequence.
int ReadGroup(const unsigned char* p, unsigned* codePoint) {
    const int lead = EscapeByte(p);
    const LeadRule rule = RuleOf(lead);
    if (rule.length == 0) return 0;
    unsigned value = static_cast<unsigned>(lead) & (rule.length == 3 ? 0x0F : 0x07);
    for (int k = 1; k < rule.length; ++k) {
        const int b = EscapeByte(p + k * kEscapeBytes);
        const int first = k == 1 ? rule.secondFirst : kFirstContinuation;
        const int last = k == 1 ? rule.secondLast : kLastContinuation;
        if (b < first || b > last) return 0;
        value = value << 6 | (static_cast<unsigned>(b) & 0x3F);
    }
    *codePoint = value;
    return rule.length * kEscapeBytes;
}

}  // namespace

int ProbeUtf8Run(const unsigned char* p) {
    return p[1] == 'E' || p[1] == 'e' || p[1] == 'F' || p[1] == 'f';
}

int ReadUtf8Run(const unsigned char* p, unsigned char* out, const OutputEncoding& encoding,
                ReaderResult* result) {
    result->consumed = 0;
    result->produced = 0;
    for (;;) {
        const unsigned char* group = p + result->consumed;
        unsigned codePoint = 0;
        const int length = ReadGroup(group, &codePoint);
        if (length == 0) break;
        if (!encoding.writeCodePoint(codePoint, out, &result->produced)) {
            std::memcpy(out + result->produced, group, static_cast<size_t>(length));
            result->produced += length;
        }
        result->consumed += length;
    }
    return result->consumed > 0;
}
