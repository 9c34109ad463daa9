#include "keywords/query_parameters.h"

namespace {

bool IsNameByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

bool EndsName(char c) { return query_scan::RoleOf(c) != query_scan::kPlain; }

constexpr std::string_view kSchemeMark = "://";

}  // namespace

ParameterNames::ParameterNames(const std::vector<std::string>& names) : names_(names) {
    for (const std::string& name : names) {
        anyWithQuestion_ |= name.find('?') != std::string::npos;
        if (name.size() < kShortNames) shortLengths_ |= uint64_t{1} << name.size();
    }
}

bool ParameterNames::Has(std::string_view name) const {
    // Most text before an "=" is no wanted name, and most often not as long as one.
    if (name.size() < kShortNames && (shortLengths_ >> name.size() & 1) == 0) return false;
    for (const std::string& wanted : names_)
        if (wanted.size() == name.size() && wanted == name) return true;
    return false;
}

namespace query_scan {

const char* FieldStart(const char* line, const char* at) {
    while (at != line && !EndsField(at[-1])) --at;
    return at;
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

bool SplitParameter(const char* begin, const char* end, QueryKind kind, QueryParameter* found) {
    const auto* equals = static_cast<const char*>(std::memchr(begin, '=', end - begin));
    if (equals == nullptr) return false;
    found->name = std::string_view(begin, static_cast<size_t>(equals - begin));
    found->value = std::string_view(equals + 1, static_cast<size_t>(end - equals - 1));
    found->kind = kind;
    return true;
}

}  // namespace query_scan
