#include "decode/line_decoder.h"

#include <array>
#include <cstring>

#include "decode/escape.h"
#include "decode/euc_reader.h"
#include "decode/sjis_reader.h"
#include "decode/utf8_reader.h"

namespace {

using ByteSet = std::array<bool, 256>;

constexpr ByteSet MakeByteSet(const char* bytes) {
    ByteSet set{};
    for (; *bytes != 0; ++bytes) set[static_cast<unsigned char>(*bytes)] = true;
    return set;
}

// The bytes that need a decision: everything else is copied as it is. Outside a value they are
// "%" and "=".
constexpr ByteSet kStopsInsideValue = MakeByteSet("%+& \"\r\n");

// The first "%" or "=" in [from, end), or end. Outside values the plain runs are long
// (address, date, path): two wide searches beat a byte loop.
const unsigned char* FindStopOutsideValue(const unsigned char* from, const unsigned char* end) {
    const auto n = static_cast<size_t>(end - from);
    const auto* percent = static_cast<const unsigned char*>(std::memchr(from, '%', n));
    const unsigned char* limit = percent != nullptr ? percent : end;
    const auto* equals = static_cast<const unsigned char*>(
        std::memchr(from, '=', static_cast<size_t>(limit - from)));
    return equals != nullptr ? equals : limit;
}

const unsigned char* FindStopInsideValue(const unsigned char* from, const unsigned char* end) {
    while (from != end && !kStopsInsideValue[*from]) ++from;
    return from;
}

// Decodes the escape at p when something takes it: a reserved escape, else the readers in
// their fixed order. Returns 0 when nothing does.
int DecodeEscape(const unsigned char* p, const unsigned char* end, unsigned char* out,
                 DecodeContext* context, ReaderResult* result) {
    if (end - p >= kEscapeBytes && IsReservedEscape(p[1], p[2])) {
        out[0] = static_cast<unsigned char>(EscapeByte(p, end));
        *result = {kEscapeBytes, 1};
        return 1;
    }
    if (ProbeUtf8Run(p, end) && ReadUtf8Run(p, end, out, context, result)) return 1;
    return ReadEucRun(p, end, out, context, result) || ReadSjisRun(p, end, out, context, result);
}

}  // namespace

int DecodeLine(const unsigned char* in, size_t length, unsigned char* out, DecodeContext* context) {
    const unsigned char* const end = in + length;
    const unsigned char* p = in;
    unsigned char* o = out;
    bool inValue = false;
    for (;;) {
        const unsigned char* stop =
            inValue ? FindStopInsideValue(p, end) : FindStopOutsideValue(p, end);
        std::memcpy(o, p, static_cast<size_t>(stop - p));
        o += stop - p;
        p = stop;
        if (p == end) break;

        const unsigned char c = *p;
        if (c == '%') {
            ReaderResult taken{};
            if (DecodeEscape(p, end, o, context, &taken)) {
                p += taken.consumed;
                o += taken.produced;
                // A "+" right after an escape is a space, inside a value or not.
                if (p != end && *p == '+') {
                    *o++ = ' ';
                    ++p;
                }
            } else {
                *o++ = '%';
                ++p;
            }
            continue;
        }
        // Outside a value the stop is "=", which opens one; inside, "+" is a space and the
        // other stops close the value.
        *o++ = c == '+' ? ' ' : c;
        inValue = !inValue || c == '+';
        ++p;
    }
    return static_cast<int>(o - out);
}
