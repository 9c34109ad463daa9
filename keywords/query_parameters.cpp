#include "keywords/query_parameters.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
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

// A name of eight bytes or fewer as a number, zeros after its bytes. Shifted in byte by byte:
// a copy of a length not known when compiling would call the library.
uint64_t Packed(std::string_view name) {
    uint64_t packed = 0;
    for (size_t k = name.size(); k-- > 0;)
        packed = packed << CHAR_BIT | static_cast<unsigned char>(name[k]);
    return packed;
}

}  // namespace

ParameterNames::ParameterNames(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        anyWithQuestion_ |= name.find('?') != std::string::npos;
        if (name.size() < kShortNames) lengths_ |= uint64_t{1} << name.size();
        if (!name.empty()) firstBytes_.set(static_cast<unsigned char>(name[0]));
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

bool EndsField(char c) { return RoleOf(c) == kEndsField; }

const char* FieldStart(const char* line, const char* at) {
    while (at != line && !EndsField(at[-1])) --at;
    return at;
}

const char* NextFieldByte(const char* from, const char* end) {
#if defined(__SSE2__)
    // The spans between these bytes are short: sixteen bytes compared at once, with no set-up.
    constexpr std::ptrdiff_t kWidth = 16;
    for (; end - from >= kWidth; from += kWidth) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                                                       _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))),
                                          _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')),
                                                       _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
        const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('?')),
                                                        _mm_cmpeq_epi8(v, _mm_set1_epi8('&'))),
                                           _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('#')),
                                                        _mm_cmpeq_epi8(v, _mm_set1_epi8('='))));
        const int mask = _mm_movemask_epi8(_mm_or_si128(ends, marks));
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
