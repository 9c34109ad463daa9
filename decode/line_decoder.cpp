#include "decode/line_decoder.h"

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
// "%" and "=". A backslash is one too when "\x" escapes are read.
constexpr ByteSet kStopsInsideValue = MakeByteSet("%+& \"\r\n");
constexpr ByteSet kStopsInsideValueWithBackslash = MakeByteSet("%+& \"\r\n\\");

// The first `c` in [from, limit), or limit.
const unsigned char* FindOrLimit(const unsigned char* from, const unsigned char* limit,
                                 unsigned char c) {
    const auto* found =
        static_cast<const unsigned char*>(std::memchr(from, c, static_cast<size_t>(limit - from)));
    return found != nullptr ? found : limit;
}

// The first "%" or "=" (or backslash) in [from, end), or end. Outside values the plain runs
// are long (address, date, path): wide searches beat a byte loop.
const unsigned char* FindStopOutsideValue(const unsigned char* from, const unsigned char* end,
                                          bool backslashStops) {
    const unsigned char* stop = FindOrLimit(from, FindOrLimit(from, end, '%'), '=');
    return backslashStops ? FindOrLimit(from, stop, '\\') : stop;
}

const unsigned char* FindStopInsideValue(const unsigned char* from, const unsigned char* end,
                                         const ByteSet& stops) {
    while (from != end && !stops[*from]) ++from;
    return from;
}

}  // namespace

int DecodeLine(const unsigned char* in, size_t length, unsigned char* out, DecodeContext* context) {
    const unsigned char* const end = in + length;
    const unsigned char* p = in;
    unsigned char* o = out;
    bool inValue = false;
    const bool backslashStops = context->readHexEscapes;
    const ByteSet& stopsInsideValue =
        backslashStops ? kStopsInsideValueWithBackslash : kStopsInsideValue;
    for (;;) {
        const unsigned char* stop = inValue ? FindStopInsideValue(p, end, stopsInsideValue)
                                            : FindStopOutsideValue(p, end, backslashStops);
        std::memcpy(o, p, static_cast<size_t>(stop - p));
        o += stop - p;
        p = stop;
        if (p == end) break;

        const unsigned char c = *p;
        if (c == '%' || c == '\\') {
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
