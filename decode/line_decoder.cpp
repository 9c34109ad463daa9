#include "decode/line_decoder.h"

#include <array>
#include <cstring>

#include "decode/decode_flags.h"
#include "decode/escape.h"
#include "decode/euc_reader.h"
#include "decode/sjis_reader.h"
#include "decode/utf8_reader.h"

namespace {

constexpr int kEscapeBytes = 3;

using ByteSet = std::array<bool, 256>;

constexpr ByteSet MakeByteSet(const char* bytes) {
    ByteSet set{};
    set[0] = true;  // the NUL that ends the record stops every scan
    for (; *bytes != 0; ++bytes) set[static_cast<unsigned char>(*bytes)] = true;
    return set;
}

// The bytes that need a decision: everything else is copied as it is.
constexpr char kOutsideValueStops[] = "%=";
constexpr ByteSet kStopsInsideValue = MakeByteSet("%+& \"\r\n");

// Decodes the escape at p when something takes it: a reserved escape, else the readers in
// their fixed order. Returns 0 when nothing does.
int DecodeEscape(const unsigned char* p, unsigned char* out, const OutputEncoding& encoding,
                 ReaderResult* result) {
    if (p[1] != 0 && IsReservedEscape(p[1], p[2])) {
        out[0] = static_cast<unsigned char>(EscapeByte(p));
        *result = {kEscapeBytes, 1};
        return 1;
    }
    if (ProbeUtf8Run(p) && ReadUtf8Run(p, out, encoding, result)) return 1;
    return ReadEucRun(p, out, encoding, result) || ReadSjisRun(p, out, encoding, result);
}

}  // namespace

int DecodeLine(const unsigned char* in, unsigned char* out, const OutputEncoding& encoding) {
    int i = 0;
    int o = 0;
    bool inValue = false;
    for (;;) {
        const int start = i;
        if (inValue) {
            while (!kStopsInsideValue[in[i]]) ++i;
        } else {
            // Outside values the plain runs are long (address, date, path): scan them wide.
            i += static_cast<int>(
                std::strcspn(reinterpret_cast<const char*>(in + i), kOutsideValueStops));
        }
        std::memcpy(out + o, in + start, static_cast<size_t>(i - start));
        o += i - start;

        const unsigned char c = in[i];
        if (c == 0) break;
        if (c == '%') {
            ReaderResult taken{};
            if (DecodeEscape(in + i, out + o, encoding, &taken)) {
                i += taken.consumed;
                o += taken.produced;
                // A "+" right after an escape is a space, inside a value or not.
                if (in[i] == '+') {
                    out[o++] = ' ';
                    ++i;
                }
            } else {
                out[o++] = '%';
                ++i;
            }
            continue;
        }
        // Outside a value the stop is "=", which opens one; inside, "+" is a space and the
        // other stops close the value.
        out[o++] = c == '+' ? ' ' : c;
        inValue = !inValue || c == '+';
        ++i;
    }
    g_bLineDone = 1;
    return o;
}
