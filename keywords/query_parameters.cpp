#include "keywords/query_parameters.h"

#include <array>
#include <cstring>

namespace query_scan {
namespace {

constexpr std::array<Stop, 256> BuildStops() {
    std::array<Stop, 256> stops{};
    stops[' '] = Stop::kFieldEnd;
    stops['\t'] = Stop::kFieldEnd;
    stops['\r'] = Stop::kFieldEnd;  // the CR of a CR LF line end
    stops['"'] = Stop::kQuote;
    stops['?'] = Stop::kQuestion;
    stops['&'] = Stop::kAmpersand;
    stops['#'] = Stop::kHash;
    return stops;
}

constexpr std::array<Stop, 256> kStops = BuildStops();

bool IsNameByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

constexpr char kSchemeMark[] = "://";
constexpr size_t kSchemeMarkLength = sizeof kSchemeMark - 1;

}  // namespace

Stop StopAt(unsigned char c) { return kStops[c]; }

bool OpensWithParameter(const char* field, const char* end) {
    for (const char* p = field; p != end; ++p) {
        if (*p == '=') return true;
        if (!IsNameByte(static_cast<unsigned char>(*p))) return false;
    }
    return false;
}

bool IsAbsolute(const char* from, const char* to) {
    for (const char* p = from; to - p >= static_cast<std::ptrdiff_t>(kSchemeMarkLength); ++p)
        if (std::memcmp(p, kSchemeMark, kSchemeMarkLength) == 0) return true;
    return false;
}

bool SplitParameter(const char* begin, const char* end, QueryKind kind, QueryParameter* found) {
    const auto* equals = static_cast<const char*>(std::memchr(begin, '=', end - begin));
    if (equals == nullptr) return false;
    found->name = std::string_view(begin, static_cast<size_t>(equals - begin));
    found->value = std::string_view(equals + 1, static_cast<size_t>(end - equals - 1));
    found->kind = kind;
    return true;
}

}  // namespace query_scan
