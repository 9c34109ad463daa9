/*
 * Undoes doubled percent escapes in one pass. UndoDoubleEscapes copies each stretch without "%"
 * through CopyUntilStop. At each "%" it writes one "%" and asks IsDoubledPercent whether the "%25"
 * there stands for "%". If so it skips three input bytes, otherwise one.
 */
#include "decode/double_escapes.h"

#include "decode/hex_digits.h"
#include "decode/stop_search.h"

namespace {

constexpr StopBytes kPercent = {{'%', '%', '%', '%'}};
constexpr size_t kDoubledPercentBytes = 3;  // "%25"
constexpr size_t kUUnitDigits = 4;

bool AreHexDigits(const unsigned char* p, size_t n) {
    for (size_t k = 0; k < n; ++k)
        if (HexDigitValue(p[k]) < 0) return false;
    return true;
}

}  // namespace

bool IsDoubledPercent(const unsigned char* p, const unsigned char* end, bool uEscapes) {
    const auto left = static_cast<size_t>(end - p);
    // A doubled escape needs five bytes, "%25" and two hex digits, as in "%25E6".
    if (left < kDoubledPercentBytes + 2 || p[1] != '2' || p[2] != '5') return false;
    const unsigned char* const rest = p + kDoubledPercentBytes;
    if (AreHexDigits(rest, 2)) return true;
    // A doubled "%u" escape needs eight bytes, "%25", "u" and four digits, as in "%25u65E5".
    return uEscapes && left >= kDoubledPercentBytes + 1 + kUUnitDigits &&
           (rest[0] == 'u' || rest[0] == 'U') && AreHexDigits(rest + 1, kUUnitDigits);
}

size_t UndoDoubleEscapes(const unsigned char* in, size_t length, unsigned char* out,
                         bool uEscapes) {
    const unsigned char* const end = in + length;
    unsigned char* o = out;
    for (const unsigned char* p = in; p != end;) {
        // o is never ahead of p, so the copy's overwrite stays within out's `length` bytes.
        const unsigned char* const stop = CopyUntilStop(p, end, o, kPercent);
        o += stop - p;
        p = stop;
        if (p == end) break;
        *o++ = '%';
        // Skipping all three bytes of "%25E6" leaves "E6" to follow the written "%", so the output
        // reads "%E6".
        p += IsDoubledPercent(p, end, uEscapes) ? kDoubledPercentBytes : 1;
    }
    return static_cast<size_t>(o - out);
}
