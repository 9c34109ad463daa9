/*
 * Decodes a run of escaped EUC-JP pairs: ReadEucRunAs has the escape form at p chosen, and ReadRun
 * then reads two escaped bytes per step, writes them as a JIS X 0208 pair or a half-width
 * katakana, and stops at the first pair that is neither. The katakana rule's state, kanjiSeen,
 * lives in the context.
 */
#include "decode/euc_reader.h"

#include "decode/escape.h"
#include "decode/jis_bytes.h"
#include "decode/output_writers.h"

namespace {

constexpr unsigned kJisFirst = 0x2120;  // the JIS X 0208 range as the 7-bit test sees it
constexpr unsigned kJisLast = 0x742F;

bool IsKanjiPair(int b1, int b2) {
    // Masking with 0x7F7F drops both top bits, so A4 A2 is tested as 0x2422, inside 0x2120-0x742F;
    // the byte checks still require A1-FE.
    const unsigned jis = static_cast<unsigned>(b1 << 8 | b2) & 0x7F7F;
    return jis >= kJisFirst && jis <= kJisLast && IsEucByte(b1) && IsEucByte(b2);
}

bool IsKanaPair(const DecodeContext& context, int b1, int b2) {
    return context.kanjiSeen && b1 == kEucKanaLead && InRange(b2, kFirstKana, kLastKana);
}

// A kanji pair through the encoding, or kept as its form keeps input when the encoding cannot
// write it.
template <class Escape, class Writer>
[[gnu::always_inline]] inline void WriteKanji(Writer writer, const unsigned char* pair,
                                              int pairLength, int b1, int b2, unsigned char* out,
                                              const DecodeContext& context, int* produced) {
    if (writer.Jis(*context.table, static_cast<unsigned char>(b1 & 0x7F),
                   static_cast<unsigned char>(b2 & 0x7F), out, produced))
        return;
    // The writer had no form for it, so the pair is written back in its input form.
    Escape::Keep(pair, pairLength, out, produced);
}

template <class Escape, class Writer>
ReaderResult ReadRun(Writer writer, const unsigned char* p, const unsigned char* end,
                     unsigned char* out, DecodeContext* context) {
    // Each pair is two escaped bytes, so a step covers twice one escape's length.
    constexpr int kPairBytes = 2 * Escape::kLength;
    ReaderResult result{0, 0};
    for (int s = 0;; s += kPairBytes) {
        const int b1 = Escape::Byte(p + s, end);
        // A byte below 0x80 cannot start an EUC-JP pair, so the run ends before it.
        if (b1 < 0x80) break;
        const int b2 = Escape::Byte(p + s + Escape::kLength, end);
        if (b2 < 0x80) break;
        if (IsKanjiPair(b1, b2)) {
            // Only with the katakana rule on does a kanji pair let later 8E pairs of this record
            // count as katakana.
            if (context->eucKana) context->kanjiSeen = true;
            WriteKanji<Escape>(writer, p + s, kPairBytes, b1, b2, out, *context, &result.produced);
        } else if (IsKanaPair(*context, b1, b2)) {
            writer.Kana(static_cast<unsigned char>(b2), out, &result.produced);
        } else {
            break;
        }
        // consumed moves only past whole accepted pairs, so a stopping pair, even half read, is
        // left to the caller; with no pair accepted the result stays 0, 0.
        result.consumed = s + kPairBytes;
    }
    return result;
}

}  // namespace

template <class Writer>
ReaderResult ReadEucRunAs(Writer writer, const unsigned char* p, const unsigned char* end,
                          unsigned char* out, DecodeContext* context) {
    return ReadInItsForm(
        p, end, [&](auto form) { return ReadRun<decltype(form)>(writer, p, end, out, context); });
}

#define MAROVANE_READ_EUC_RUN_AS(Writer)                                                   \
    template ReaderResult ReadEucRunAs(Writer, const unsigned char*, const unsigned char*, \
                                       unsigned char*, DecodeContext*);
// The template is defined only in this file, so each writer's version is instantiated here.
MAROVANE_FOR_EACH_WRITER(MAROVANE_READ_EUC_RUN_AS)

ReaderResult ReadEucRun(const unsigned char* p, const unsigned char* end, unsigned char* out,
                        DecodeContext* context) {
    return ReadEucRunAs(AnyWriter{context->encoding}, p, end, out, context);
}
