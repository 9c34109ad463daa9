#include "decode/euc_reader.h"

#include <cstring>

#include "decode/decode_flags.h"
#include "decode/escape.h"
#include "decode/run_settings.h"

namespace {

constexpr int kEscapeBytes = 3;
constexpr int kPairBytes = 2 * kEscapeBytes;
constexpr unsigned kJisFirst = 0x2120;  // the JIS X 0208 range as the 7-bit test sees it
constexpr unsigned kJisLast = 0x742F;
constexpr int kKanaLead = 0x8E;  // EUC-JP single shift 2: half-width katakana follows
constexpr int kKanaFirst = 0xA1;
constexpr int kKanaLast = 0xDF;

bool IsEucByte(int b) { return b >= 0xA1 && b <= 0xFE; }

bool IsKanjiPair(int b1, int b2) {
    const unsigned jis = static_cast<unsigned>(b1 << 8 | b2) & 0x7F7F;
    return jis >= kJisFirst && jis <= kJisLast && IsEucByte(b1) && IsEucByte(b2);
}

bool IsKanaPair(int b1, int b2) {
    return g_bKanjiSeen && b1 == kKanaLead && b2 >= kKanaFirst && b2 <= kKanaLast;
}

// A kanji pair through the encoding, or its six input bytes when the encoding cannot write it.
void WriteKanji(const unsigned char* pair, int b1, int b2, unsigned char* out,
                const OutputEncoding& encoding, int* produced) {
    if (encoding.writeJis(static_cast<unsigned char>(b1 & 0x7F),
                          static_cast<unsigned char>(b2 & 0x7F), out, produced))
        return;
    std::memcpy(out + *produced, pair, kPairBytes);
    *produced += kPairBytes;
}

}  // namespace

int ReadEucRun(const unsigned char* p, unsigned char* out, const OutputEncoding& encoding,
               ReaderResult* result) {
    result->consumed = 0;
    result->produced = 0;
    for (int s = 0;; s += kPairBytes) {
        const int b1 = EscapeByte(p + s);
        if (b1 < 0x80) break;
        const int b2 = EscapeByte(p + s + kEscapeBytes);
        if (b2 < 0x80) break;
        if (IsKanjiPair(b1, b2)) {
            if (g_RunSettings.bEucKana) g_bKanjiSeen = 1;
            WriteKanji(p + s, b1, b2, out, encoding, &result->produced);
        } else if (IsKanaPair(b1, b2)) {
            encoding.writeKana(static_cast<unsigned char>(b2), out, &result->produced);
        } else {
            break;
        }
        result->consumed = s + kPairBytes;
    }
    return result->consumed > 0;
}
