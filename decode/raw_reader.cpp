/*
 * Decodes a run of raw high bytes by trying readers in turn: UTF-8 over the high bytes alone, then
 * EUC-JP and Shift_JIS over the rest of the record. When none of them accepts, it escapes one raw
 * byte. Every attempt writes into the same out, so a later attempt overwrites what an earlier one
 * left there.
 */
#include "decode/raw_reader.h"

#include "decode/escape.h"
#include "decode/euc_reader.h"
#include "decode/output_writers.h"
#include "decode/sjis_reader.h"
#include "decode/utf8_reader.h"

namespace {

// The end of the leading run of bytes at or above kFirstRawByte; p itself when the first byte is
// below it.
const unsigned char* EndOfRawBytes(const unsigned char* p, const unsigned char* end) {
    while (p != end && *p >= kFirstRawByte) ++p;
    return p;
}

}  // namespace

template <class Writer>
ReaderResult ReadRawRunAs(Writer writer, const unsigned char* p, const unsigned char* end,
                          unsigned char* out, DecodeContext* context) {
    const unsigned char* const rawEnd = EndOfRawBytes(p, end);
    // The UTF-8 reading writes as it goes; where it stops short, the next reading overwrites it.
    const ReaderResult utf8 = ReadUtf8RunAs(writer, p, rawEnd, out, context);
    // UTF-8 wins only when it took every raw byte up to rawEnd; a partial take falls through to
    // the other readers.
    if (Accepted(utf8) && p + utf8.consumed == rawEnd) return utf8;
    // EUC-JP and Shift_JIS get end rather than rawEnd, so a pair may reach past the high bytes.
    if (const ReaderResult euc = ReadEucRunAs(writer, p, end, out, context); Accepted(euc))
        return euc;
    if (const ReaderResult sjis = ReadSjisRunAs(writer, p, end, out, context); Accepted(sjis))
        return sjis;
    // When no reader accepts, RawByte::kLength input bytes are taken and written as escapes;
    // WriteEscapes adds to produced, which starts at 0.
    ReaderResult escaped{RawByte::kLength, 0};
    WriteEscapes(p, RawByte::kLength, out, &escaped.produced);
    return escaped;
}

#define MAROVANE_READ_RAW_RUN_AS(Writer)                                                   \
    template ReaderResult ReadRawRunAs(Writer, const unsigned char*, const unsigned char*, \
                                       unsigned char*, DecodeContext*);
MAROVANE_FOR_EACH_WRITER(MAROVANE_READ_RAW_RUN_AS)

ReaderResult ReadRawRun(const unsigned char* p, const unsigned char* end, unsigned char* out,
                        DecodeContext* context) {
    return ReadRawRunAs(AnyWriter{context->encoding}, p, end, out, context);
}
