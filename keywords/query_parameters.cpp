#include "keywords/query_parameters.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "decode/stop_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// What a byte means to the scans back to a name's or a field's start.
enum ByteRole : unsigned char { kPlain, kEquals, kEndsField, kQuestion, kAmpersand, kHash };
constexpr size_t kByteValues = 256;
// Each byte's role: fields end at a space, a tab, a quote, or a CR before the line's LF.
constexpr std::array<ByteRole, kByteValues> MakeRoles() {
    std::array<ByteRole, kByteValues> roles{};
    for (const char c : {' ', '\t', '"', '\r'}) roles[static_cast<unsigned char>(c)] = kEndsField;
    roles['?'] = kQuestion;
    roles['&'] = kAmpersand;
    roles['#'] = kHash;
    roles['='] = kEquals;
    return roles;
}
constexpr std::array<ByteRole, kByteValues> kRoles = MakeRoles();
ByteRole RoleOf(char c) { return kRoles[static_cast<unsigned char>(c)]; }

bool IsNameByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

bool EndsName(char c) { return RoleOf(c) > kEquals; }

constexpr std::string_view kSchemeMark = "://";

template <size_t kBytes>
uint64_t Loaded(const char* bytes) {
    uint64_t packed = 0;
    std::memcpy(&packed, bytes, kBytes);
    return packed;
}

// A name of eight bytes or fewer as a number, zeros after its bytes. Each length is copied on
// its own: a copy of a length not known when compiling would call the library.
uint64_t Packed(std::string_view name) {
    const char* const bytes = name.data();
    switch (name.size()) {
        case 1:
            return Loaded<1>(bytes);
        case 2:
            return Loaded<2>(bytes);
        case 3:
            return Loaded<3>(bytes);
        case 4:
            return Loaded<4>(bytes);
        case 5:
            return Loaded<5>(bytes);
        case 6:
            return Loaded<6>(bytes);
        case 7:
            return Loaded<7>(bytes);
        case 8:
            return Loaded<8>(bytes);
        default:
            return 0;
    }
}

#if defined(__SSE2__)
constexpr std::ptrdiff_t kWidth = 16;

// Bit n set where byte n of v ends a field.
int FieldEndsIn(__m128i v) {
    return _mm_movemask_epi8(_mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))),
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')),
                     _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')))));
}

// Bit n set where byte n of v is one a field's parameters turn on.
int MarksIn(__m128i v) {
    return _mm_movemask_epi8(_mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('?')), _mm_cmpeq_epi8(v, _mm_set1_epi8('&'))),
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('#')),
                     _mm_cmpeq_epi8(v, _mm_set1_epi8('=')))));
}

__m128i Load16(const char* from) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)); }
#endif

}  // namespace

ParameterNames::ParameterNames(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        anyWithQuestion_ |= name.find('?') != std::string::npos;
        if (!name.empty())
            lengthsByFirst_[static_cast<unsigned char>(name[0])] |=
                uint64_t{1} << std::min(name.size(), kLongNames);
        if (name.size() <= kPackedBytes)
            shortNames_[name.size()].push_back(Packed(name));
        else
            longNames_.push_back(name);
    }
}

bool ParameterNames::IsListed(std::string_view name) const {
    if (name.size() <= kPackedBytes) {
        const std::vector<uint64_t>& alike = shortNames_[name.size()];
        return std::find(alike.begin(), alike.end(), Packed(name)) != alike.end();
    }
    return std::find(longNames_.begin(), longNames_.end(), name) != longNames_.end();
}

namespace query_scan {

const char* FieldEnd(const char* from, const char* end) {
    const StopBytes fieldEnds{{' ', '\t', '"', '\r'}};
    return reinterpret_cast<const char*>(FindStop(reinterpret_cast<const unsigned char*>(from),
                                                  reinterpret_cast<const unsigned char*>(end),
                                                  fieldEnds));
}

const char* FieldStart(const char* line, const char* at) {
#if defined(__SSE2__)
    // A URL before a query is long: sixteen bytes looked at at once, back from `at`.
    for (; at - line >= kWidth; at -= kWidth) {
        const int ends = FieldEndsIn(Load16(at - kWidth));
        constexpr int kLastBit = 31;
        if (ends != 0)
            return at - kWidth + (kLastBit - __builtin_clz(static_cast<unsigned>(ends))) + 1;
    }
#endif
    while (at != line && !EndsField(at[-1])) --at;
    return at;
}

#if defined(__x86_64__)
namespace {

// The bytes NextFieldByte stops at, told by two table look-ups a byte, on its high and on its
// low four bits: a byte stops the search when the two share a bit. The bits: high four bits 0
// (tab, CR), 2 (space, quote, "&", "#") and 3 ("=", "?").
constexpr unsigned char kStopsByHigh[16] = {1, 0, 2, 4};
constexpr unsigned char kStopsByLow[16] = {2, 0, 2, 2, 0, 0, 2, 0, 0, 1, 0, 0, 0, 5, 0, 4};

[[gnu::target("avx2")]] const char* NextFieldByteAvx2(const char* from, const char* end) {
    constexpr std::ptrdiff_t kAvx2Width = 32;
    const __m256i byHigh = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kStopsByHigh)));
    const __m256i byLow =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kStopsByLow)));
    const __m256i lowBits = _mm256_set1_epi8(0x0F);
    for (; end - from >= kAvx2Width; from += kAvx2Width) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        const __m256i high = _mm256_and_si256(_mm256_srli_epi16(v, 4), lowBits);
        const __m256i shared =
            _mm256_and_si256(_mm256_shuffle_epi8(byHigh, high),
                             _mm256_shuffle_epi8(byLow, _mm256_and_si256(v, lowBits)));
        const auto plain = static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(shared, _mm256_setzero_si256())));
        if (plain != ~0U) return from + __builtin_ctz(~plain);
    }
    return from;
}

}  // namespace
#endif

const char* NextFieldByte(const char* from, const char* end) {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) {
        from = NextFieldByteAvx2(from, end);
        if (from != end && RoleOf(*from) != kPlain) return from;
    }
#endif
#if defined(__SSE2__)
    // The spans between these bytes are short: sixteen bytes compared at once, with no set-up.
    for (; end - from >= kWidth; from += kWidth) {
        const __m128i v = Load16(from);
        const int mask = FieldEndsIn(v) | MarksIn(v);
        if (mask != 0) return from + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    while (from != end && RoleOf(*from) == kPlain) ++from;
    return from;
}

const char* NameStart(const char* line, const char* equals) {
    while (equals != line && !EndsName(equals[-1])) --equals;
    return equals;
}

bool OpensWithParameter(const char* field, const char* end) {
    for (const char* p = field; p != end; ++p) {
        if (*p == '=') return true;
        if (!IsNameByte(static_cast<unsigned char>(*p))) return false;
    }
    return false;
}

bool IsAbsolute(const char* from, const char* to) {
    return std::string_view(from, static_cast<size_t>(to - from)).find(kSchemeMark) !=
           std::string_view::npos;
}

}  // namespace query_scan
