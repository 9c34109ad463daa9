#include "decode/utf8_reader.h"

#include <array>
#include <cstring>
#include <type_traits>

#include "decode/code_point_run.h"
#include "decode/escape.h"
#include "decode/escape_run.h"

namespace {

constexpr int kFirstContinuation = 0x80;
constexpr int kLastContinuation = 0xBF;
// C2 80-9F are the C1 controls U+0080-U+009F, which some terminals obey (U+009B starts a
// control sequence): they stay as written, as escapes of ASCII controls do.
constexpr unsigned char kFirstAfterC1Controls = 0xA0;

// What a lead byte allows: the length of its sequence in escapes and the range of the byte
// after it, narrower than a continuation's where that rules out overlong forms, surrogates and
// code points past U+10FFFF. Four bytes, so that a rule is one load into a register.
struct alignas(4) LeadRule {
    unsigned char length;  // 0: no lead byte
    unsigned char secondFirst;
    unsigned char secondLast;
};

using LeadRules = std::array<LeadRule, 256>;

constexpr LeadRules BuildLeadRules() {
    LeadRules rules{};
    for (int lead = 0xC2; lead <= 0xDF; ++lead) rules[lead] = {2, 0x80, 0xBF};
    rules[0xC2].secondFirst = kFirstAfterC1Controls;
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

unsigned Bits(int b, unsigned mask) { return static_cast<unsigned>(b) & mask; }

template <class Escape>
constexpr bool IsRaw() {
    return std::is_same_v<Escape, RawByte>;
}

// The UTF-8 group at p (two, three or four escapes), of length 0 unless it forms a real
// sequence.
template <class Escape>
[[gnu::always_inline]] inline InputCharacter ReadGroup(const unsigned char* p,
                                                       const unsigned char* end) {
    constexpr int kStep = Escape::kLength;
    constexpr InputCharacter kNone{0, 0};
    const int lead = Escape::Byte(p, end);
    if (lead < 0) return kNone;
    const LeadRule rule = kLeadRules[static_cast<size_t>(lead)];
    if (rule.length == 0) return kNone;
    const int b1 = Escape::Byte(p + kStep, end);
    // Raw C1 controls are UTF-8 too, read to be written as escapes.
    const int secondFirst = IsRaw<Escape>() && lead == 0xC2 ? kFirstContinuation : rule.secondFirst;
    if (b1 < secondFirst || b1 > rule.secondLast) return kNone;
    if (rule.length == 2) return {2 * kStep, Bits(lead, 0x1F) << 6 | Bits(b1, 0x3F)};
    const int b2 = Escape::Byte(p + 2 * kStep, end);
    if (!IsContinuation(b2)) return kNone;
    const unsigned tail = Bits(b1, 0x3F) << 6 | Bits(b2, 0x3F);
    if (rule.length == 3) return {3 * kStep, Bits(lead, 0x0F) << 12 | tail};
    const int b3 = Escape::Byte(p + 3 * kStep, end);
    if (!IsContinuation(b3)) return kNone;
    return {4 * kStep, Bits(lead, 0x07) << 18 | tail << 6 | Bits(b3, 0x3F)};
}

template <class Escape>
int MeasureRun(const unsigned char* p, const unsigned char* end) {
    int consumed = 0;
    for (int length; (length = ReadGroup<Escape>(p + consumed, end).length) > 0;)
        consumed += length;
    return consumed;
}

template <class Escape, class Writer>
ReaderResult ReadRun(Writer writer, Escape form, const unsigned char* p, const unsigned char* end,
                     unsigned char* out, const DecodeContext& context) {
    return ReadCodePointRun(
        writer, form, p, end, out, context,
        [](const unsigned char* at, const unsigned char* e) { return ReadGroup<Escape>(at, e); });
}

}  // namespace

template <class Writer>
ReaderResult ReadUtf8RunAs(Writer writer, const unsigned char* p, const unsigned char* end,
                           unsigned char* out, DecodeContext* context) {
    return ReadInItsForm(p, end,
                         [&](auto form) { return ReadRun(writer, form, p, end, out, *context); });
}

template <class Writer>
ReaderResult ReadUtf8RunAheadAs(Writer writer, const unsigned char* p, const unsigned char* end,
                                unsigned char* out, DecodeContext* context) {
    if (!PercentEscape::IsIntroducer(*p)) return ReadUtf8RunAs(writer, p, end, out, context);
    unsigned char bytes[kMaxDecodedEscapes + kDecodedEscapesSlack];
    const int count = DecodeEscapeRun(p, end, bytes);
    if (count == kMaxDecodedEscapes) return ReadUtf8RunAs(writer, p, end, out, context);
    static_assert(DecodedEscape::kEndBytes <= kDecodedEscapesSlack, "room for the end's NULs");
    std::memset(bytes + count, 0, DecodedEscape::kEndBytes);
    const DecodedEscape form{bytes, p};
    return InInputBytes(ReadRun(writer, form, bytes, bytes + count, out, *context));
}

#define MAROVANE_READ_UTF8_RUN_AS(Writer)                                                        \
    template ReaderResult ReadUtf8RunAs(Writer, const unsigned char*, const unsigned char*,      \
                                        unsigned char*, DecodeContext*);                         \
    template ReaderResult ReadUtf8RunAheadAs(Writer, const unsigned char*, const unsigned char*, \
                                             unsigned char*, DecodeContext*);
MAROVANE_FOR_EACH_WRITER(MAROVANE_READ_UTF8_RUN_AS)

ReaderResult ReadUtf8Run(const unsigned char* p, const unsigned char* end, unsigned char* out,
                         DecodeContext* context) {
    return ReadUtf8RunAs(AnyWriter{context->encoding}, p, end, out, context);
}

int MeasureUtf8Run(const unsigned char* p, const unsigned char* end) {
    return ReadInItsForm(p, end, [&](auto form) { return MeasureRun<decltype(form)>(p, end); });
}
