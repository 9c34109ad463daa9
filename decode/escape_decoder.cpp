#include "decode/escape_decoder.h"

#include <type_traits>

#include "decode/double_escapes.h"
#include "decode/escape.h"
#include "decode/euc_reader.h"
#include "decode/jis_bytes.h"
#include "decode/output_writers.h"
#include "decode/raw_reader.h"
#include "decode/sjis_reader.h"
#include "decode/u_escape_reader.h"
#include "decode/utf8_reader.h"

namespace {

struct EscapeResult {
    EscapeOutcome outcome;
    ReaderResult taken;
};

constexpr int kEscapedBackslashBytes = 2;  // "\\", a backslash as web servers log it

// At a lead C2-DF a run reads as two-byte UTF-8 and as EUC-JP alike. The reading that takes
// more of it wins; on a tie (two bytes alone are a character either way) EUC-JP, the reading
// the readers' order always gave, stands. A lead C2-DF is no Shift_JIS lead.
template <class Writer>
ReaderResult ReadTwoByteLeadRun(Writer writer, const unsigned char* p, const unsigned char* end,
                                unsigned char* out, DecodeContext* context) {
    const int utf8Length = MeasureUtf8Run(p, end);
    const bool kanjiSeen = context->kanjiSeen;
    const ReaderResult euc = ReadEucRunAs(writer, p, end, out, context);
    if (euc.consumed >= utf8Length) return euc;  // also when neither reading takes anything
    context->kanjiSeen = kanjiSeen;  // the EUC-JP reading is dropped, and what it saw with it
    return ReadUtf8RunAs(writer, p, end, out, context);
}

// A run of escapes whose first names the byte `lead` (-1 for none), through the readers in
// their fixed order: UTF-8 for a lead E0 and up, then EUC-JP, then Shift_JIS. The decoder
// compiled for an encoding reads UTF-8 decoded ahead; its twin, which writes through the
// encoding's pointers, escape by escape, so that the fuzzer holds each way to the other.
template <class Writer>
[[gnu::always_inline]] inline ReaderResult ReadEscapeRun(Writer writer, int lead,
                                                         const unsigned char* p,
                                                         const unsigned char* end,
                                                         unsigned char* out,
                                                         DecodeContext* context) {
    if (lead < 0x80) return {0, 0};  // no reader takes an ASCII byte first
    if (ProbeUtf8Run(p, end)) {
        const ReaderResult utf8 = std::is_same_v<Writer, AnyWriter>
                                      ? ReadUtf8RunAs(writer, p, end, out, context)
                                      : ReadUtf8RunAheadAs(writer, p, end, out, context);
        if (Accepted(utf8)) return utf8;
    }
    if (IsTwoByteUtf8Lead(lead)) return ReadTwoByteLeadRun(writer, p, end, out, context);
    // A reader takes nothing from a run whose lead starts none of its pairs: Shift_JIS's runs
    // at 81-9F go straight to their reader, and EUC-JP's at A1-DF stop after theirs.
    if (StartsEucPair(lead)) {
        if (const ReaderResult euc = ReadEucRunAs(writer, p, end, out, context); Accepted(euc))
            return euc;
    }
    if (!IsSjisLead(lead)) return {0, 0};
    return ReadSjisRunAs(writer, p, end, out, context);
}

// Whether the escapes that follow one another from p ("%E6%2597%A5") hold a doubled one, which
// would change how the run reads: the record is then read undone from p.
[[gnu::noinline]] bool RunHoldsDoubledEscape(const unsigned char* p, const unsigned char* end,
                                             bool uEscapes) {
    constexpr int kUEscapeBytes = 6;
    for (const unsigned char* q = p; end - q >= kEscapeBytes && *q == '%';) {
        if (IsDoubledPercent(q, end, uEscapes)) return true;
        const int step = q[1] == 'u' || q[1] == 'U' ? kUEscapeBytes : kEscapeBytes;
        if (end - q < step) break;
        q += step;
    }
    return false;
}

EscapeResult Decoded(ReaderResult taken) { return {EscapeOutcome::kDecoded, taken}; }

EscapeResult KeepAsWritten(const unsigned char* p, int length, unsigned char* out) {
    for (int k = 0; k < length; ++k) out[k] = p[k];
    return {EscapeOutcome::kNone, {length, length}};
}

template <class Writer>
[[gnu::always_inline]] inline EscapeResult DecodePercentEscape(Writer writer,
                                                               const unsigned char* p,
                                                               const unsigned char* end,
                                                               unsigned char* out,
                                                               DecodeContext* context) {
    if (context->readDoubledEscapes && RunHoldsDoubledEscape(p, end, context->readUEscapes))
        return {EscapeOutcome::kDoubled, {0, 0}};
    // Reserved escapes name ASCII characters and "%u" names no byte: an escape of a byte 80-FF,
    // the readers' only input, is neither.
    if (const int lead = EscapeByte(p, end); lead >= kFirstRawByte) {
        if (const ReaderResult run = ReadEscapeRun(writer, lead, p, end, out, context);
            Accepted(run))
            return Decoded(run);
        return KeepAsWritten(p, 1, out);
    }
    if (end - p >= kEscapeBytes && IsReservedEscape(p[1], p[2])) {
        out[0] = static_cast<unsigned char>(EscapeByte(p, end));
        return Decoded({kEscapeBytes, 1});
    }
    if (context->readUEscapes && ProbeUEscapeRun(p, end)) {
        if (const ReaderResult u = ReadUEscapeRunAs(writer, p, end, out, context); Accepted(u))
            return Decoded(u);
    }
    return KeepAsWritten(p, 1, out);
}

template <class Writer>
[[gnu::always_inline]] inline EscapeResult DecodeBackslashEscape(Writer writer,
                                                                 const unsigned char* p,
                                                                 const unsigned char* end,
                                                                 unsigned char* out,
                                                                 DecodeContext* context) {
    if (end - p >= kEscapedBackslashBytes && p[1] == '\\')
        return KeepAsWritten(p, kEscapedBackslashBytes, out);
    if (context->readJsonEscapes && ProbeJsonEscapeRun(p, end)) {
        if (const ReaderResult u = ReadJsonEscapeRunAs(writer, p, end, out, context); Accepted(u))
            return Decoded(u);
    }
    if (context->readHexEscapes) {
        const ReaderResult run = ReadEscapeRun(writer, HexEscapeByte(p, end), p, end, out, context);
        if (Accepted(run)) return Decoded(run);
    }
    return KeepAsWritten(p, 1, out);
}

template <class Writer>
[[gnu::always_inline]] inline EscapeResult DecodeAnyEscape(Writer writer, const unsigned char* p,
                                                           const unsigned char* end,
                                                           unsigned char* out,
                                                           DecodeContext* context) {
    if (PercentEscape::IsIntroducer(*p)) return DecodePercentEscape(writer, p, end, out, context);
    if (HexEscape::IsIntroducer(*p)) return DecodeBackslashEscape(writer, p, end, out, context);
    // Raw bytes are no escape: a "+" after them follows the ordinary rule.
    return {EscapeOutcome::kNone, ReadRawRunAs(writer, p, end, out, context)};
}

}  // namespace

template <class Writer>
EscapeOutcome DecodeEscape(Writer writer, const unsigned char* p, const unsigned char* end,
                           unsigned char* out, DecodeContext* context, ReaderResult* taken) {
    const EscapeResult result = DecodeAnyEscape(writer, p, end, out, context);
    // Field by field: copied whole, the counts were put together on the stack again.
    taken->consumed = result.taken.consumed;
    taken->produced = result.taken.produced;
    return result.outcome;
}

#define MAROVANE_DECODE_ESCAPE(Writer)                                                      \
    template EscapeOutcome DecodeEscape(Writer, const unsigned char*, const unsigned char*, \
                                        unsigned char*, DecodeContext*, ReaderResult*);
MAROVANE_FOR_EACH_WRITER(MAROVANE_DECODE_ESCAPE)
