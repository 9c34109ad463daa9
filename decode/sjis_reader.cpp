#include "decode/sjis_reader.h"

#include <cstring>

#include "decode/escape.h"

namespace {

constexpr int kEscapeBytes = 3;

bool IsLeadByte(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrailByte(int b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// One element at p: an escape or a literal byte. Returns its byte and sets *length, or -1
// where the run ends ("+", NUL, or a "%" without two hex digits).
int ReadElement(const unsigned char* p, int* length) {
    if (*p == '+' || *p == 0) return -1;
    if (*p == '%') {
        *length = kEscapeBytes;
        return EscapeByte(p);
    }
    *length = 1;
    return *p;
}

// A pair through the encoding, or its input elements when the encoding cannot write it.
void WritePair(const unsigned char* pair, int pairLength, int lead, int trail, unsigned char* out,
               const OutputEncoding& encoding, int* produced) {
    if (encoding.writeSjis(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail), out,
                           produced))
        return;
    std::memcpy(out + *produced, pair, static_cast<size_t>(pairLength));
    *produced += pairLength;
}

}  // namespace

int ReadSjisRun(const unsigned char* p, unsigned char* out, const OutputEncoding& encoding,
                ReaderResult* result) {
    result->consumed = 0;
    result->produced = 0;
    int i = 0;
    for (;;) {
        const int pairStart = i;
        int length = 0;
        const int lead = ReadElement(p + i, &length);
        if (lead < 0) break;
        i += length;
        if (p[i] == '&') break;
        const int trail = ReadElement(p + i, &length);
        if (trail < 0) break;
        i += length;
        if (!IsLeadByte(lead) || !IsTrailByte(trail)) break;
        WritePair(p + pairStart, i - pairStart, lead, trail, out, encoding, &result->produced);
        result->consumed = i;
        if (p[i] == '&') break;
    }
    return result->consumed > 0;
}
