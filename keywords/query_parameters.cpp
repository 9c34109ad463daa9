#include "keywords/query_parameters.h"

#include <algorithm>
#include <array>

#include "decode/stop_search.h"

namespace {

// What a byte means to the scans back to a name's or a field's start.
enum ByteRole : unsigned char { kPlain, kEndsField, kQuestion, kAmpersand, kHash };
constexpr size_t kByteValues = 256;
// Each byte's role: fields end at a space, a tab, a quote, or a CR before the line's LF.
constexpr std::array<ByteRole, kByteValues> MakeRoles() {
    std::array<ByteRole, kByteValues> roles{};
    for (const char c : {' ', '\t', '"', '\r'}) roles[static_cast<unsigned char>(c)] = kEndsField;
    roles['?'] = kQuestion;
    roles['&'] = kAmpersand;
    roles['#'] = kHash;
    return roles;
}
constexpr std::array<ByteRole, kByteValues> kRoles = MakeRoles();
ByteRole RoleOf(char c) { return kRoles[static_cast<unsigned char>(c)]; }
bool EndsField(char c) { return RoleOf(c) == kEndsField; }

bool IsNameByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

bool EndsName(char c) { return RoleOf(c) != kPlain; }

constexpr std::string_view kSchemeMark = "://";

// A name of eight bytes or fewer as a number, zeros after its bytes.
uint64_t Packed(std::string_view name) {
    uint64_t packed = 0;
    std::memcpy(&packed, name.data(), name.size());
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

bool ParameterNames::Has(std::string_view name) const {
    // Most text before an "=" is no wanted name, and most often neither as long as one nor
    // starting as one does.
    if (name.size() < kShortNames && (lengths_ >> name.size() & 1) == 0) return false;
    if (!name.empty() && !firstBytes_.test(static_cast<unsigned char>(name[0]))) return false;
    if (name.size() <= kPackedBytes) {
        const std::vector<uint64_t>& alike = shortNames_[name.size()];
        return std::find(alike.begin(), alike.end(), Packed(name)) != alike.end();
    }
    return std::find(longNames_.begin(), longNames_.end(), name) != longNames_.end();
}

namespace query_scan {

const char* FieldStart(const char* line, const char* at) {
    while (at != line && !EndsField(at[-1])) --at;
    return at;
}

const char* FieldEnd(const char* at, const char* end) {
    const StopBytes fieldEnds{{' ', '\t', '"', '\r'}};
    const auto* stop = FindStop(reinterpret_cast<const unsigned char*>(at),
                                reinterpret_cast<const unsigned char*>(end), fieldEnds);
    return reinterpret_cast<const char*>(stop);
}

const char* NextMark(const char* from, const char* to) {
    const StopBytes marks{{'?', '&', '#', '#'}};
    const auto* stop = FindStop(reinterpret_cast<const unsigned char*>(from),
                                reinterpret_cast<const unsigned char*>(to), marks);
    return reinterpret_cast<const char*>(stop);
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
