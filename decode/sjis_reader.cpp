#include "decode/sjis_reader.h"

#include "decode/escape.h"
#include "decode/jis_bytes.h"

namespace {

// One element at p: an escape of the run's form or a literal byte. Returns its byte and sets
// *length, or -1 where the run ends: the record's end, "+", an escape that is not whole, or a
// byte that ends runs of this form.
template <class Escape>
int ReadElement(const unsigned char* p, const unsigned char* end, RunBreaks breaks, int* length) {
    if (p == end || *p == '+' || Escape::EndsRun(*p, breaks)) return -1;
    if (Escape::IsIntroducer(*p)) {
        *length = Escape::kLength;
        return Escape::Byte(p, end);
    }
    *length = 1;
    return *p;
}

// A pair through the encoding, or its input elements, kept as the run's form keeps input, when
// the encoding cannot write it.
template <class Escape>
[[gnu::always_inline]] inline void WritePair(const unsigned char* pair, int pairLength, int lead,
                                             int trail, unsigned char* out,
                                             const DecodeContext& context, int* produced) {
    if (context.encoding->writeSjis(*context.table, static_cast<unsigned char>(lead),
                                    static_cast<unsigned char>(trail), out, produced))
        return;
    Escape::Keep(pair, pairLength, out, produced);
}

bool IsAmpersand(const unsigned char* p, const unsigned char* end) { return p != end && *p == '&'; }

template <class Escape>
ReaderResult ReadRun(const unsigned char* p, const unsigned char* end, unsigned char* out,
                     const DecodeContext& context) {
    ReaderResult result{0, 0};
    const RunBreaks breaks(ReadsBackslashEscapes(context), context.readRawBytes);
    int i = 0;
    for (;;) {
        const int pairStart = i;
        int length = 0;
        const int lead = ReadElement<Escape>(p + i, end, breaks, &length);
        if (lead < 0) break;
        i += length;
        if (IsAmpersand(p + i, end)) break;
        const int trail = ReadElement<Escape>(p + i, end, breaks, &length);
        if (trail < 0) break;
        i += length;
        if (!IsSjisLead(lead) || !IsSjisTrail(trail)) break;
        WritePair<Escape>(p + pairStart, i - pairStart, lead, trail, out, context,
                          &result.produced);
        result.consumed = i;
        if (IsAmpersand(p + i, end)) break;
    }
    return result;
}

}  // namespace

ReaderResult ReadSjisRun(const unsigned char* p, const unsigned char* end, unsigned char* out,
                         DecodeContext* context) {
    return ReadInItsForm(p, end,
                         [&](auto form) { return ReadRun<decltype(form)>(p, end, out, *context); });
}
