#include "decode/escape_run.h"

#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "decode/escape.h"

namespace {

// Each way decodes from p into bytes + count, count being the escapes already decoded before
// p, and returns the count it reaches: a wider way hands its tail on to a narrower one.
using Decode = int (*)(const unsigned char*, const unsigned char*, unsigned char*, int);

// One escape at a time: the twin, and the tail of the others.
int DecodeScalar(const unsigned char* p, const unsigned char* end, unsigned char* bytes,
                 int count) {
    for (; count < kMaxDecodedEscapes; ++count, p += kEscapeBytes) {
        const int byte = EscapeByte(p, end);
        if (byte < 0) break;
        bytes[count] = static_cast<unsigned char>(byte);
    }
    return count;
}

#if defined(__x86_64__)

// A 16-byte vector holds five whole escapes, the last byte being the next one's "%".
constexpr int kEscapesPerLane = 5;
constexpr int kLaneBytes = 16;
constexpr int kLaneEscapeBytes = kEscapesPerLane * kEscapeBytes;
constexpr unsigned kLaneMask = (1U << kLaneEscapeBytes) - 1;
constexpr int kSecondDigit = 2;  // where an escape's byte is found once its digits are read

// Escapes whose three bytes are all right, from the first byte's, given a bit for each byte
// that is right where it stands.
int WholeEscapes(unsigned rightBytes) {
    return __builtin_ctz(~(rightBytes & kLaneMask)) / kEscapeBytes;
}

// The constants of the vector ways, built at compile time and loaded from memory, which costs
// less than building them at every call: most runs are decoded in one step. Each 16-byte lane
// holds five escapes.
using VectorBytes = std::array<char, 32>;

constexpr VectorBytes Splat(char c) {
    VectorBytes v{};
    for (char& b : v) b = c;
    return v;
}

enum class Place { kPercent, kDigit };

// 0xFF where a lane's escapes have their "%", or their digits.
constexpr VectorBytes Places(Place place) {
    VectorBytes v{};
    for (int k = 0; k < static_cast<int>(v.size()); ++k) {
        const int inLane = k % kLaneBytes;
        const bool isPercent = inLane % kEscapeBytes == 0;
        if (inLane < kLaneEscapeBytes && isPercent == (place == Place::kPercent))
            v[static_cast<size_t>(k)] = static_cast<char>(0xFF);
    }
    return v;
}

// The shuffle that gathers the bytes at each escape's second digit to the lane's front.
constexpr VectorBytes Picks() {
    VectorBytes v = Splat(static_cast<char>(0x80));  // a shuffle index with its top bit: zero
    for (int k = 0; k < static_cast<int>(v.size()); ++k) {
        const int inLane = k % kLaneBytes;
        if (inLane < kEscapesPerLane)
            v[static_cast<size_t>(k)] = static_cast<char>(inLane * kEscapeBytes + kSecondDigit);
    }
    return v;
}

alignas(32) constexpr VectorBytes kZeros = Splat('0');
alignas(32) constexpr VectorBytes kNines = Splat(9);
alignas(32) constexpr VectorBytes kCaseBits = Splat(0x20);
alignas(32) constexpr VectorBytes kLowerA = Splat('a');
alignas(32) constexpr VectorBytes kFives = Splat(5);
alignas(32) constexpr VectorBytes kTens = Splat(10);
alignas(32) constexpr VectorBytes kPercents = Splat('%');
alignas(32) constexpr VectorBytes kPercentPlaces = Places(Place::kPercent);
alignas(32) constexpr VectorBytes kDigitPlaces = Places(Place::kDigit);
alignas(32) constexpr VectorBytes kPicks = Picks();

__m128i Load128(const VectorBytes& bytes) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes.data()));
}

// For each byte of v: 0xFF where it is right for its place in the escapes (a "%" or a hex digit
// of either case), and, with a digit's value in each byte, the value of the escape's two digits
// at its second digit's place.
struct Lane {
    __m128i right;
    __m128i values;
};

Lane ReadLane(__m128i v) {
    const __m128i digit = _mm_sub_epi8(v, Load128(kZeros));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, Load128(kNines)), digit);
    const __m128i letter = _mm_sub_epi8(_mm_or_si128(v, Load128(kCaseBits)), Load128(kLowerA));
    const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, Load128(kFives)), letter);
    const __m128i nibbles =
        _mm_or_si128(_mm_and_si128(isDigit, digit),
                     _mm_and_si128(isLetter, _mm_add_epi8(letter, Load128(kTens))));
    const __m128i isPercent = _mm_cmpeq_epi8(v, Load128(kPercents));
    const __m128i right =
        _mm_or_si128(_mm_and_si128(isPercent, Load128(kPercentPlaces)),
                     _mm_and_si128(_mm_or_si128(isDigit, isLetter), Load128(kDigitPlaces)));
    // Each first digit moved up one byte and times 16, under its second: a nibble shifted
    // within a 16-bit lane stays in its byte.
    const __m128i values = _mm_or_si128(_mm_slli_epi16(_mm_slli_si128(nibbles, 1), 4), nibbles);
    return {right, values};
}

// SSE2, in every x86-64 processor, has no byte shuffle: the five bytes are picked one by one.
int DecodeSse2(const unsigned char* p, const unsigned char* end, unsigned char* bytes, int count) {
    for (; count + kEscapesPerLane <= kMaxDecodedEscapes && end - p >= kLaneBytes;
         p += kLaneEscapeBytes) {
        const Lane lane = ReadLane(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        alignas(16) unsigned char values[kLaneBytes];
        _mm_store_si128(reinterpret_cast<__m128i*>(values), lane.values);
        for (int k = 0; k < kEscapesPerLane; ++k)
            bytes[count + k] = values[k * kEscapeBytes + kSecondDigit];
        const int whole = WholeEscapes(static_cast<unsigned>(_mm_movemask_epi8(lane.right)));
        count += whole;
        if (whole < kEscapesPerLane) return count;
    }
    return DecodeScalar(p, end, bytes, count);
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Load256(const VectorBytes& bytes) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes.data()));
}

struct VectorConstants {
    VectorBytes zeros, nines, caseBits, lowerA, fives, tens, percents, percentPlaces, digitPlaces,
        picks;
};
alignas(32) constexpr VectorConstants kVectorConstants = {
    kZeros, kNines,    kCaseBits,      kLowerA,      kFives,
    kTens,  kPercents, kPercentPlaces, kDigitPlaces, kPicks};

// AVX2 reads two lanes of five escapes at once, the second starting where the first's escapes
// end, with ReadLane's steps, and gathers each lane's bytes with a shuffle.
[[gnu::target("avx2")]] int DecodeAvx2(const unsigned char* p, const unsigned char* end,
                                       unsigned char* bytes, int count) {
    constexpr int kEscapesPerStep = 2 * kEscapesPerLane;
    constexpr int kLoadBytes = kLaneEscapeBytes + kLaneBytes;
    // Most runs take one step: the constants are used from memory where they are, which the
    // empty asm hides, rather than built in registers at every call.
    const VectorConstants* c = &kVectorConstants;
    asm("" : "+r"(c));
    for (; count + kEscapesPerStep <= kMaxDecodedEscapes && end - p >= kLoadBytes;
         p += kEscapesPerStep * kEscapeBytes) {
        const __m256i v =
            _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + kLaneEscapeBytes),
                                reinterpret_cast<const __m128i*>(p));
        const __m256i digit = _mm256_sub_epi8(v, Load256(c->zeros));
        const __m256i isDigit = _mm256_cmpeq_epi8(_mm256_min_epu8(digit, Load256(c->nines)), digit);
        const __m256i letter =
            _mm256_sub_epi8(_mm256_or_si256(v, Load256(c->caseBits)), Load256(c->lowerA));
        const __m256i isLetter =
            _mm256_cmpeq_epi8(_mm256_min_epu8(letter, Load256(c->fives)), letter);
        const __m256i nibbles =
            _mm256_or_si256(_mm256_and_si256(isDigit, digit),
                            _mm256_and_si256(isLetter, _mm256_add_epi8(letter, Load256(c->tens))));
        const __m256i isPercent = _mm256_cmpeq_epi8(v, Load256(c->percents));
        const __m256i right = _mm256_or_si256(
            _mm256_and_si256(isPercent, Load256(c->percentPlaces)),
            _mm256_and_si256(_mm256_or_si256(isDigit, isLetter), Load256(c->digitPlaces)));
        const __m256i values =
            _mm256_or_si256(_mm256_slli_epi16(_mm256_slli_si256(nibbles, 1), 4), nibbles);
        const __m256i gathered = _mm256_shuffle_epi8(values, Load256(c->picks));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + count),
                         _mm256_castsi256_si128(gathered));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + count + kEscapesPerLane),
                         _mm256_extracti128_si256(gathered, 1));
        const auto rightBytes = static_cast<unsigned>(_mm256_movemask_epi8(right));
        const int first = WholeEscapes(rightBytes);
        if (first < kEscapesPerLane) return count + first;
        const int second = WholeEscapes(rightBytes >> kLaneBytes);
        count += kEscapesPerLane + second;
        if (second < kEscapesPerLane) return count;
    }
    return DecodeSse2(p, end, bytes, count);
}

Decode DecodeFor(StopSearch search) {
    if (!HasStopSearch(search)) return DecodeScalar;
    switch (search) {
        case StopSearch::kScalar:
            return DecodeScalar;
        case StopSearch::kSse2:
            return DecodeSse2;
        case StopSearch::kAvx2:
            return DecodeAvx2;
    }
    return DecodeScalar;
}

Decode Fastest() { return HasStopSearch(StopSearch::kAvx2) ? DecodeAvx2 : DecodeSse2; }

#else

Decode DecodeFor(StopSearch) { return DecodeScalar; }
Decode Fastest() { return DecodeScalar; }

#endif

// Chosen once, as the program loads, as the stop searches are.
const Decode kFastest = Fastest();

}  // namespace

int DecodeEscapeRun(const unsigned char* p, const unsigned char* end, unsigned char* bytes) {
    return kFastest(p, end, bytes, 0);
}

int DecodeEscapeRunWith(StopSearch search, const unsigned char* p, const unsigned char* end,
                        unsigned char* bytes) {
    return DecodeFor(search)(p, end, bytes, 0);
}
