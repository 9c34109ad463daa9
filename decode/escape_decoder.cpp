#include "decode/escape_decoder.h"

#include "decode/double_escapes.h"
#include "decode/escape.h"
#include "decode/euc_reader.h"
#include "decode/raw_reader.h"
#include "decode/sjis_reader.h"
#include "decode/u_escape_reader.h"
#include "decode/utf8_reader.h"

namespace {

constexpr int kEscapedBackslashBytes = 2;  // "\\", a backslash as web servers log it

// At a lead C2-DF a run reads as two-byte UTF-8 and as EUC-JP alike. The reading that takes
// more of it wins; on a tie (two bytes alone are a character either way) EUC-JP, the reading
// the readers' order always gave, stands. A lead C2-DF is no Shift_JIS lead.
int ReadTwoByteLeadRun(const unsigned char* p, const unsigned char* end, unsigned char* out,
                       DecodeContext* context, ReaderResult* result) {
    const int utf8Length = MeasureUtf8Run(p, end);
    const int kanjiSeen = context->bKanjiSeen;
    if (ReadEucRun(p, end, out, context, result) && result->consumed >= utf8Length) return 1;
    if (utf8Length == 0) return 0;
    context->bKanjiSeen = kanjiSeen;  // the EUC-JP reading is dropped, and what it saw with it
    return ReadUtf8Run(p, end, out, context, result);
}

// A run of escapes whose first names the byte `lead` (-1 for none), through the readers in
// their fixed order: UTF-8 for a lead E0 and up, then EUC-JP, then Shift_JIS.
[[gnu::always_inline]] inline int ReadEscapeRun(int lead, const unsigned char* p,
                                                const unsigned char* end, unsigned char* out,
                                                DecodeContext* context, ReaderResult* result) {
    if (lead < 0x80) return 0;  // no reader takes an ASCII byte first
    if (ProbeUtf8Run(p, end) && ReadUtf8Run(p, end, out, context, result)) return 1;
    if (IsTwoByteUtf8Lead(lead)) return ReadTwoByteLeadRun(p, end, out, context, result);
    return ReadEucRun(p, end, out, context, result) || ReadSjisRun(p, end, out, context, result);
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

[[gnu::always_inline]] inline int DecodePercentEscape(const unsigned char* p,
                                                      const unsigned char* end, unsigned char* out,
                                                      DecodeContext* context,
                                                      ReaderResult* result) {
    if (context->readDoubledEscapes && RunHoldsDoubledEscape(p, end, context->readUEscapes))
        return kDoubledEscape;
    if (end - p >= kEscapeBytes && IsReservedEscape(p[1], p[2])) {
        out[0] = static_cast<unsigned char>(EscapeByte(p, end));
        *result = {kEscapeBytes, 1};
        return 1;
    }
    if (context->readUEscapes && ProbeUEscapeRun(p, end))
        return ReadUEscapeRun(p, end, out, context, result);
    return ReadEscapeRun(EscapeByte(p, end), p, end, out, context, result);
}

int KeepAsWritten(const unsigned char* p, int length, unsigned char* out, ReaderResult* result) {
    for (int k = 0; k < length; ++k) out[k] = p[k];
    *result = {length, length};
    return 0;
}

}  // namespace

int DecodeEscape(const unsigned char* p, const unsigned char* end, unsigned char* out,
                 DecodeContext* context, ReaderResult* result) {
    if (PercentEscape::IsIntroducer(*p)) {
        if (const int decoded = DecodePercentEscape(p, end, out, context, result)) return decoded;
    } else if (HexEscape::IsIntroducer(*p)) {
        if (end - p >= kEscapedBackslashBytes && p[1] == '\\')
            return KeepAsWritten(p, kEscapedBackslashBytes, out, result);
        if (context->readJsonEscapes && ProbeJsonEscapeRun(p, end) &&
            ReadJsonEscapeRun(p, end, out, context, result))
            return 1;
        if (context->readHexEscapes &&
            ReadEscapeRun(HexEscapeByte(p, end), p, end, out, context, result))
            return 1;
    } else {
        ReadRawRun(p, end, out, context, result);
        return 0;  // raw bytes are no escape: a "+" after them follows the ordinary rule
    }
    return KeepAsWritten(p, 1, out, result);
}
