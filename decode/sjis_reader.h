#pragma once

#include "decode/decode_context.h"
#include "decode/reader_result.h"

// Reads a run of Shift_JIS pairs at the escape's introducer at p, before `end`, each element an
// escape of the run's form or a literal byte ("%83A" and "\x83A" are ア), and writes each
// character in the output encoding. A pair the code table does not hold (a vendor extension,
// a user-defined lead F0-FC) is kept as its input elements as they stand, in every encoding.
// Accepted when at least one pair was.
ReaderResult ReadSjisRun(const unsigned char* p, const unsigned char* end, unsigned char* out,
                         DecodeContext* context);

// The EUC-JP bytes of a Shift_JIS pair of the JIS X 0208 area (lead 81-9F or E0-EF). Inline:
// the EUC-JP output writes one for every Shift_JIS pair it reads.
inline void SjisToEuc(unsigned char lead, unsigned char trail, unsigned char* euc) {
    const auto t = static_cast<unsigned char>(lead * 2);
    if (trail < 0x9F) {
        euc[0] = static_cast<unsigned char>(t < 0x3F ? t - 0x61 : t + 0x1F);
        euc[1] = static_cast<unsigned char>(trail <= 0x7E ? trail + 0x61 : trail + 0x60);
    } else {
        euc[0] = static_cast<unsigned char>(t < 0x3F ? t - 0x60 : t + 0x20);
        euc[1] = static_cast<unsigned char>(trail + 2);
    }
}
