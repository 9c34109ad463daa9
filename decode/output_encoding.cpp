#include "decode/output_encoding.h"

#include "decode/code_table.h"
#include "decode/jis_bytes.h"
#include "decode/sjis_reader.h"
#include "decode/utf8_encoding.h"

namespace {

constexpr unsigned kFirstKanaCodePoint = 0xFF61;  // half-width katakana A1-DF are U+FF61-U+FF9F
constexpr unsigned kLastTableCodePoint = 0xFFFF;  // the code table holds 16-bit code points

void Put(unsigned char* out, int* produced, unsigned b) {
    out[(*produced)++] = static_cast<unsigned char>(b);
}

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

// The twins lie in two small ranges; a code point outside them (kana and kanji) needs one
// lookup only.
constexpr bool MayHaveTwin(unsigned codePoint) {
    return (codePoint >= 0x2014 && codePoint <= 0x2225) || codePoint >= 0xFF0D;
}

constexpr bool EveryTwinInItsRange() {
    for (const JisTwin& twin : kJisTwins)
        if (!MayHaveTwin(twin.from)) return false;
    return true;
}
static_assert(EveryTwinInItsRange(), "MayHaveTwin must cover every twin");

using UnicodeLookup = bool (*)(const CodeTable&, unsigned char, unsigned char, unsigned char*,
                               int*);

template <UnicodeLookup lookUp>
bool LookUp(const CodeTable& table, unsigned codePoint, unsigned char* out, int* produced) {
    const auto high = static_cast<unsigned char>(codePoint >> 8);
    const auto low = static_cast<unsigned char>(codePoint & 0xFF);
    return lookUp(table, high, low, out, produced);
}

// The few code points that may have a twin: looked up as they are, then through the twin.
// Kept out of line so that the common path below is a plain jump to the lookup.
template <UnicodeLookup lookUp>
[[gnu::noinline]] bool LookUpOrTwin(const CodeTable& table, unsigned codePoint, unsigned char* out,
                                    int* produced) {
    if (LookUp<lookUp>(table, codePoint, out, produced)) return true;
    for (const JisTwin& twin : kJisTwins)
        if (twin.from == codePoint) return LookUp<lookUp>(table, twin.to, out, produced);
    return false;
}

// A code point through one of the table's Unicode lookups, or through its JIS twin.
template <UnicodeLookup lookUp>
bool LookUpWithTwin(const CodeTable& table, unsigned codePoint, unsigned char* out, int* produced) {
    if (codePoint > kLastTableCodePoint) return false;
    if (MayHaveTwin(codePoint)) return LookUpOrTwin<lookUp>(table, codePoint, out, produced);
    return LookUp<lookUp>(table, codePoint, out, produced);
}

namespace shift_jis {

bool WriteSjis(const CodeTable& table, unsigned char lead, unsigned char trail, unsigned char* out,
               int* produced) {
    if (!HoldsSjis(table, lead, trail)) return false;
    Put(out, produced, lead);
    Put(out, produced, trail);
    return true;
}

bool WriteKana(unsigned char kana, unsigned char* out, int* produced) {
    Put(out, produced, kana);
    return true;
}

}  // namespace shift_jis

namespace euc_jp {

bool WriteJis(const CodeTable& table, unsigned char row, unsigned char cell, unsigned char* out,
              int* produced) {
    if (!HoldsJis(table, row, cell)) return false;
    Put(out, produced, row | kEucTopBits);
    Put(out, produced, cell | kEucTopBits);
    return true;
}

bool WriteSjis(const CodeTable& table, unsigned char lead, unsigned char trail, unsigned char* out,
               int* produced) {
    if (lead > kLastSjisLeadWithEucForm) return false;
    unsigned char euc[2];
    SjisToEuc(lead, trail, euc);
    const auto row = static_cast<unsigned char>(euc[0] & ~kEucTopBits);
    const auto cell = static_cast<unsigned char>(euc[1] & ~kEucTopBits);
    return WriteJis(table, row, cell, out, produced);
}

bool WriteKana(unsigned char kana, unsigned char* out, int* produced) {
    Put(out, produced, kEucKanaLead);
    Put(out, produced, kana);
    return true;
}

}  // namespace euc_jp

namespace utf8 {

bool WriteCodePoint(const CodeTable&, unsigned codePoint, unsigned char* out, int* produced) {
    const int length = EncodeUtf8(codePoint, out + *produced);
    *produced += length;
    return length > 0;
}

bool WriteKana(unsigned char kana, unsigned char* out, int* produced) {
    const int length = EncodeUtf8(kFirstKanaCodePoint + (kana - kFirstKana), out + *produced);
    *produced += length;
    return true;
}

}  // namespace utf8

}  // namespace

// In the order of the fields: encoding, code point, JIS pair, Shift_JIS pair, katakana.
const OutputEncoding kShiftJisOutput = {Encoding::kShiftJis, LookUpWithTwin<UnicodeToSjis>,
                                        JisToSjis, shift_jis::WriteSjis, shift_jis::WriteKana};
const OutputEncoding kEucJpOutput = {Encoding::kEucJp, LookUpWithTwin<UnicodeToEuc>,
                                     euc_jp::WriteJis, euc_jp::WriteSjis, euc_jp::WriteKana};
const OutputEncoding kUtf8Output = {Encoding::kUtf8, utf8::WriteCodePoint, JisToUtf8, SjisToUtf8,
                                    utf8::WriteKana};

const OutputEncoding& OutputEncodingFor(Encoding encoding) {
    switch (encoding) {
        case Encoding::kEucJp:
            return kEucJpOutput;
        case Encoding::kUtf8:
            return kUtf8Output;
        case Encoding::kShiftJis:
            break;
    }
    return kShiftJisOutput;
}
