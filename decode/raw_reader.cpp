#include "decode/raw_reader.h"

#include "decode/escape.h"
#include "decode/euc_reader.h"
#include "decode/sjis_reader.h"
#include "decode/utf8_reader.h"

namespace {

const unsigned char* EndOfRawBytes(const unsigned char* p, const unsigned char* end) {
    while (p != end && *p >= kFirstRawByte) ++p;
    return p;
}

}  // namespace

void ReadRawRun(const unsigned char* p, const unsigned char* end, unsigned char* out,
                DecodeContext* context, ReaderResult* result) {
    const unsigned char* const rawEnd = EndOfRawBytes(p, end);
    // The UTF-8 reading writes as it goes; where it stops short, the next reading overwrites it.
    if (ReadUtf8Run(p, rawEnd, out, context, result) && p + result->consumed == rawEnd) return;
    if (ReadEucRun(p, end, out, context, result) || ReadSjisRun(p, end, out, context, result))
        return;
    *result = {RawByte::kLength, 0};
    WriteEscapes(p, RawByte::kLength, out, &result->produced);
}
