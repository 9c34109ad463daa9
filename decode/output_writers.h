#pragma once

#include "decode/code_table.h"
#include "decode/hidden_characters.h"
#include "decode/jis_bytes.h"
#include "decode/output_encoding.h"
#include "decode/utf8_encoding.h"

// Each output encoding's writers as a type whose functions the readers call directly: a reader
// compiled for one encoding has its writes and table lookups inline, where a call through
// OutputEncoding's pointers would cost a call for every character. OutputEncoding's pointers
// point at these same functions, so both ways write the same bytes. Each writes and returns
// as OutputEncoding says.

namespace writer_detail {

constexpr unsigned kFirstKanaCodePoint = 0xFF61;  // half-width katakana A1-DF are U+FF61-U+FF9F
constexpr unsigned kLastTableCodePoint = 0xFFFF;  // the code table holds 16-bit code points

inline void Put(unsigned char* out, int* produced, unsigned b) {
    out[(*produced)++] = static_cast<unsigned char>(b);
}

// Code points that Windows and Mac keyboards send for a JIS character whose table entry
// holds another code point.
struct JisTwin {
    unsigned from;
    unsigned to;
};
inline constexpr JisTwin kJisTwins[] = {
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
[[gnu::always_inline]] inline bool LookUp(const CodeTable& table, unsigned codePoint,
                                          unsigned char* out, int* produced) {
    const auto high = static_cast<unsigned char>(codePoint >> 8);
    const auto low = static_cast<unsigned char>(codePoint & 0xFF);
    return lookUp(table, high, low, out, produced);
}

// The few code points that may have a twin: looked up as they are, then through the twin;
// written at `at`, and the bytes written returned. Kept out of line so that the common path
// below is a plain lookup, and given no count of the caller's, which stays in a register.
template <UnicodeLookup lookUp>
[[gnu::noinline]] int LookUpOrTwin(const CodeTable& table, unsigned codePoint, unsigned char* at) {
    int written = 0;
    if (LookUp<lookUp>(table, codePoint, at, &written)) return written;
    for (const JisTwin& twin : kJisTwins)
        if (twin.from == codePoint) LookUp<lookUp>(table, twin.to, at, &written);
    return written;
}

// A code point through one of the table's Unicode lookups, or through its JIS twin. Inline in
// the readers' loops, as the lookups are.
template <UnicodeLookup lookUp>
[[gnu::always_inline]] inline bool LookUpWithTwin(const CodeTable& table, unsigned codePoint,
                                                  unsigned char* out, int* produced) {
    if (codePoint > kLastTableCodePoint) return false;
    if (MayHaveTwin(codePoint)) {
        const int written = LookUpOrTwin<lookUp>(table, codePoint, out + *produced);
        *produced += written;
        return written > 0;
    }
    return LookUp<lookUp>(table, codePoint, out, produced);
}

}  // namespace writer_detail

struct ShiftJisWriter {
    static bool CodePoint(const CodeTable& table, unsigned codePoint, unsigned char* out,
                          int* produced) {
        return writer_detail::LookUpWithTwin<UnicodeToSjis>(table, codePoint, out, produced);
    }
    static bool Jis(const CodeTable& table, unsigned char row, unsigned char cell,
                    unsigned char* out, int* produced) {
        return JisToSjis(table, row, cell, out, produced);
    }
    static bool Sjis(const CodeTable& table, unsigned char lead, unsigned char trail,
                     unsigned char* out, int* produced) {
        if (!HoldsSjis(table, lead, trail)) return false;
        writer_detail::Put(out, produced, lead);
        writer_detail::Put(out, produced, trail);
        return true;
    }
    static bool Kana(unsigned char kana, unsigned char* out, int* produced) {
        writer_detail::Put(out, produced, kana);
        return true;
    }
};

struct EucJpWriter {
    static bool CodePoint(const CodeTable& table, unsigned codePoint, unsigned char* out,
                          int* produced) {
        return writer_detail::LookUpWithTwin<UnicodeToEuc>(table, codePoint, out, produced);
    }
    static bool Jis(const CodeTable& table, unsigned char row, unsigned char cell,
                    unsigned char* out, int* produced) {
        if (!HoldsJis(table, row, cell)) return false;
        writer_detail::Put(out, produced, row | kEucTopBits);
        writer_detail::Put(out, produced, cell | kEucTopBits);
        return true;
    }
    static bool Sjis(const CodeTable& table, unsigned char lead, unsigned char trail,
                     unsigned char* out, int* produced) {
        if (lead > kLastSjisLeadWithEucForm) return false;
        unsigned char euc[2];
        SjisToEuc(lead, trail, euc);
        const auto row = static_cast<unsigned char>(euc[0] & ~kEucTopBits);
        const auto cell = static_cast<unsigned char>(euc[1] & ~kEucTopBits);
        return Jis(table, row, cell, out, produced);
    }
    static bool Kana(unsigned char kana, unsigned char* out, int* produced) {
        writer_detail::Put(out, produced, kEucKanaLead);
        writer_detail::Put(out, produced, kana);
        return true;
    }
};

struct Utf8Writer {
    static bool CodePoint(const CodeTable&, unsigned codePoint, unsigned char* out, int* produced) {
        const int length = EncodeUtf8(codePoint, out + *produced);
        *produced += length;
        return length > 0;
    }
    static bool Jis(const CodeTable& table, unsigned char row, unsigned char cell,
                    unsigned char* out, int* produced) {
        return JisToUtf8(table, row, cell, out, produced);
    }
    static bool Sjis(const CodeTable& table, unsigned char lead, unsigned char trail,
                     unsigned char* out, int* produced) {
        return SjisToUtf8(table, lead, trail, out, produced);
    }
    static bool Kana(unsigned char kana, unsigned char* out, int* produced) {
        const int length =
            EncodeUtf8(writer_detail::kFirstKanaCodePoint + (kana - kFirstKana), out + *produced);
        *produced += length;
        return true;
    }
};

// Any encoding, through its OutputEncoding's pointers: the readers' twin, compiled once for
// every encoding, which the fuzzer compares the readers compiled for each with.
struct AnyWriter {
    const OutputEncoding* encoding;

    bool CodePoint(const CodeTable& table, unsigned codePoint, unsigned char* out,
                   int* produced) const {
        return encoding->writeCodePoint(table, codePoint, out, produced);
    }
    bool Jis(const CodeTable& table, unsigned char row, unsigned char cell, unsigned char* out,
             int* produced) const {
        return encoding->writeJis(table, row, cell, out, produced);
    }
    bool Sjis(const CodeTable& table, unsigned char lead, unsigned char trail, unsigned char* out,
              int* produced) const {
        return encoding->writeSjis(table, lead, trail, out, produced);
    }
    bool Kana(unsigned char kana, unsigned char* out, int* produced) const {
        return encoding->writeKana(kana, out, produced);
    }
};

// Writes a code point that a reader read, as the writer's CodePoint does, unless it would
// change how the line is shown: then, as when the encoding has no form for it, writes nothing
// and returns false, and the reader keeps its input. Inline in the readers' loops, where a call
// would keep their output count in memory.
template <class Writer>
[[gnu::always_inline]] inline bool WriteReadCodePoint(Writer writer, const CodeTable& table,
                                                      unsigned codePoint, unsigned char* out,
                                                      int* produced) {
    return !ChangesHowTextIsShown(codePoint) && writer.CodePoint(table, codePoint, out, produced);
}

// Calls decode with the writer compiled for the encoding, and returns what it returns.
template <class Decode>
[[gnu::always_inline]] inline auto WithWriterFor(const OutputEncoding& encoding, Decode decode) {
    switch (encoding.encoding) {
        case Encoding::kEucJp:
            return decode(EucJpWriter{});
        case Encoding::kUtf8:
            return decode(Utf8Writer{});
        case Encoding::kShiftJis:
            break;
    }
    return decode(ShiftJisWriter{});
}

// Instantiates a reader template for every writer, in the file that defines it: the readers
// compiled for each encoding, and their twin.
#define MAROVANE_FOR_EACH_WRITER(Instantiate)                                    \
    Instantiate(ShiftJisWriter) Instantiate(EucJpWriter) Instantiate(Utf8Writer) \
        Instantiate(AnyWriter)
