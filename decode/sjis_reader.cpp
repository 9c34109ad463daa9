#include "decode/sjis_reader.h"

#include "decode/escape.h"
#include "decode/jis_bytes.h"
#include "decode/output_writers.h"

namespace {

// One element of a pair: an escape of the run's form or a literal byte.
struct Element {
    int byte;  // -1 where the run ends
    int length;
};

// The element at p; its byte is -1 where the run ends: the record's end, an escape that is not
// whole, or a byte that ends runs of this form. An introducer, the usual element, is looked at
// first: it is never a byte that ends its own form's runs. "+" and "&", which end a query's
// words, are read as bytes: neither is a lead or a trail, so no pair takes them.
template <class Escape>
[[gnu::always_inline]] inline Element ReadElement(const unsigned char* p, const unsigned char* end,
                                                  RunBreaks breaks) {
    if (p == end) return {-1, 0};
    if (Escape::IsIntroducer(*p)) return {Escape::Byte(p, end), Escape::kLength};
    if (Escape::EndsRun(*p, breaks)) return {-1, 0};
    return {*p, 1};
}

// A pair through the encoding, or its input elements, kept as the run's form keeps input, when
// the encoding cannot write it.
template <class Escape, class Writer>
[[gnu::always_inline]] inline void WritePair(Writer writer, const unsigned char* pair,
                                             int pairLength, int lead, int trail,
                                             unsigned char* out, const DecodeContext& context,
                                             int* produced) {
    if (writer.Sjis(*context.table, static_cast<unsigned char>(lead),
                    static_cast<unsigned char>(trail), out, produced))
        return;
    Escape::Keep(pair, pairLength, out, produced);
}

template <class Escape, class Writer>
ReaderResult ReadRun(Writer writer, const unsigned char* p, const unsigned char* end,
                     unsigned char* out, const DecodeContext& context) {
    // Counted in locals, not in the result: a count in the result stayed in memory for the
    // UTF-8 output and was read back across a narrower store, which stalls.
    int consumed = 0;
    int produced = 0;
    const RunBreaks breaks(ReadsBackslashEscapes(context), context.readRawBytes);
    int i = 0;
    for (;;) {
        const int pairStart = i;
        const Element lead = ReadElement<Escape>(p + i, end, breaks);
        if (!IsSjisLead(lead.byte)) break;  // also where the run ends: -1 is no byte
        i += lead.length;
        const Element trail = ReadElement<Escape>(p + i, end, breaks);
        if (!IsSjisTrail(trail.byte)) break;
        i += trail.length;
        WritePair<Escape>(writer, p + pairStart, i - pairStart, lead.byte, trail.byte, out, context,
                          &produced);
        consumed = i;
    }
    return {consumed, produced};
}

}  // namespace

template <class Writer>
ReaderResult ReadSjisRunAs(Writer writer, const unsigned char* p, const unsigned char* end,
                           unsigned char* out, DecodeContext* context) {
    return ReadInItsForm(
        p, end, [&](auto form) { return ReadRun<decltype(form)>(writer, p, end, out, *context); });
}

#define MAROVANE_READ_SJIS_RUN_AS(Writer)                                                   \
    template ReaderResult ReadSjisRunAs(Writer, const unsigned char*, const unsigned char*, \
                                        unsigned char*, DecodeContext*);
MAROVANE_FOR_EACH_WRITER(MAROVANE_READ_SJIS_RUN_AS)

ReaderResult ReadSjisRun(const unsigned char* p, const unsigned char* end, unsigned char* out,
                         DecodeContext* context) {
    return ReadSjisRunAs(AnyWriter{context->encoding}, p, end, out, context);
}
