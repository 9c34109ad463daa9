#include "decode/utf8_reader.h"

#include <array>
#include <cstring>

#include "decode/escape.h"

namespace {

constexpr int kFirstContinuation = 0x80;
constexpr int kLastContinuation = 0xBF;

// What a lead byte allows: the length of its sequence in escapes and the range of the byte
// after it, narrower than a continuation's where that rules out overlong forms, surrogates and
// code points past U+10FFFF.
struct LeadRule {
    unsigned char length;  // 0: no lead of a three- or four-byte sequence
    unsigned char secondFirst;
    unsigned char secondLast;
};

using LeadRules = std::array<LeadRule, 256>;

constexpr LeadRules BuildLeadRules() {
    LeadRules rules{};
    for (int lead = 0xE0; lead <= 0xEF; ++lead) rules[lead] = {3, 0x80, 0xBF};
    rules[0xE0].secondFirst = 0xA0;
    rules[0xED].secondLast = 0x9F;
    for (int lead = 0xF0; lead <= 0xF4; ++lead) rules[lead] = {4, 0x80, 0xBF};
    rules[0xF0].secondFirst = 0x90;
    rules[0xF4].secondLast = 0x8F;
    return rules;
}

constexpr LeadRules kLeadRules = BuildLeadRules();

bool IsContinuation(int b) { return b >= kFirstContinuation && b <= kLastContinuation; }

// The input length of the UTF-8 group at p (9 or 12 bytes) and its code point, or 0 unless
// it is three or four escapes forming a real sequence.
int ReadGroup(const unsigned char* p, const unsigned char* end, unsigned* codePoint) {
    const int lead = EscapeByte(p, end);
    if (lead < 0) return 0;
    const LeadRule rule = kLeadRules[static_cast<size_t>(lead)];
    if (rule.length == 0) return 0;
    const int b1 = EscapeByte(p + kEscapeBytes, end);
    if (b1 < rule.secondFirst || b1 > rule.secondLast) return 0;
    const int b2 = EscapeByte(p + 2 * kEscapeBytes, end);
    if (!IsContinuation(b2)) return 0;
    const unsigned tail = static_cast<unsigned>(b1 & 0x3F) << 6 | static_cast<unsigned>(b2 & 0x3F);
    if (rule.length == 3) {
        *codePoint = static_cast<unsigned>(lead & 0x0F) << 12 | tail;
        return 3 * kEscapeBytes;
    }
    const int b3 = EscapeByte(p + 3 * kEscapeBytes, end);
    if (!IsContinuation(b3)) return 0;
    *codePoint =
        static_cast<unsigned>(lead & 0x07) << 18 | tail << 6 | static_cast<unsigned>(b3 & 0x3F);
    return 4 * kEscapeBytes;
}

}  // namespace

int ProbeUtf8Run(const unsigned char* p, const unsigned char* end) {
    if (end - p < 2) return 0;
    return p[1] == 'E' || p[1] == 'e' || p[1] == 'F' || p[1] == 'f';
}

int ReadUtf8Run(const unsigned char* p, const unsigned char* end, unsigned char* out,
                DecodeContext* context, ReaderResult* result) {
    const OutputEncoding& encoding = *context->encoding;
    int consumed = 0;  // kept apart from *result: the writers' byte stores could alias it
    int produced = 0;
    for (;;) {
        const unsigned char* group = p + consumed;
        unsigned codePoint = 0;
        const int length = ReadGroup(group, end, &codePoint);
        if (length == 0) break;
        if (!encoding.writeCodePoint(*context->table, codePoint, out, &produced)) {
            std::memcpy(out + produced, group, static_cast<size_t>(length));
            produced += length;
        }
        consumed += length;
    }
    *result = {consumed, produced};
    return consumed > 0;
}
