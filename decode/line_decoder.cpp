#include "decode/line_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "decode/escape_decoder.h"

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

// The first backslash in [from, end), or end. Backslashes are rare: the next one is found once
// and kept, not searched for at every stop.
const unsigned char* FindBackslash(const unsigned char* from, const unsigned char* end) {
    const auto* found =
        static_cast<const unsigned char*>(std::memchr(from, '\\', static_cast<size_t>(end - from)));
    return found != nullptr ? found : end;
}

// The loop of DecodeLine, made once for records with a backslash to read "\x" escapes at,
// the first of them at `backslash`, and once for all others, which pay nothing for them.
template <bool kReadHexEscapes>
int DecodeRecord(const unsigned char* in, size_t length, unsigned char* out, DecodeContext* context,
                 const unsigned char* backslash) {
    const unsigned char* const end = in + length;
    const unsigned char* p = in;
    unsigned char* o = out;
    bool inValue = false;
    for (;;) {
        const unsigned char* stop =
            inValue ? FindStopInsideValue(p, end) : FindStopOutsideValue(p, end);
        if constexpr (kReadHexEscapes) {
            if (backslash < p) backslash = FindBackslash(p, end);
            stop = std::min(stop, backslash);
        }
        std::memcpy(o, p, static_cast<size_t>(stop - p));
        o += stop - p;
        p = stop;
        if (p == end) break;

        const unsigned char c = *p;
        if (c == '%' || (kReadHexEscapes && c == '\\')) {
            ReaderResult taken{};
            const bool decoded = DecodeEscape(p, end, o, context, &taken);
            p += taken.consumed;
            o += taken.produced;
            // A "+" right after a decoded escape is a space, inside a value or not.
            if (decoded && p != end && *p == '+') {
                *o++ = ' ';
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

}  // namespace

int DecodeLine(const unsigned char* in, size_t length, unsigned char* out, DecodeContext* context) {
    if (length == 0) return 0;  // the buffers of an empty record may be null, even for memcpy
    const unsigned char* const end = in + length;
    if (context->readHexEscapes) {
        const unsigned char* backslash = FindBackslash(in, end);
        if (backslash != end) return DecodeRecord<true>(in, length, out, context, backslash);
    }
    return DecodeRecord<false>(in, length, out, context, end);
}
