#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// Where a query stands: in a request (logged as a path) or in an absolute URL, a referrer's.
enum class QueryKind { kRequest, kReferrer };

// A URL query parameter found in a line of a log.
struct QueryParameter {
    std::string_view name;   // before its first "="
    std::string_view value;  // after it, still escaped
    QueryKind kind;
};

// The names of the parameters wanted, compared as raw bytes.
class ParameterNames {
  public:
    explicit ParameterNames(const std::vector<std::string>& names);

    bool Has(std::string_view name) const {
        // Most text before an "=" is no wanted name, and most often no wanted name of its
        // length starts with its first byte ("page", "sort" beside "p" and "s"): told at once.
        if (name.empty()) return IsListed(name);
        const uint64_t lengths = lengthsByFirst_[static_cast<unsigned char>(name[0])];
        if ((lengths >> std::min(name.size(), kLongNames) & 1) == 0) return false;
        return IsListed(name);
    }
    // Whether the text between an "=" and the nearest "?", "&" or field end before it may be a
    // wanted name: it is the whole name unless the name holds a "?" (one after the query's).
    bool MayHave(std::string_view tail) const { return anyWithQuestion_ || Has(tail); }

  private:
    // Names of this many bytes or more share one bit of a first byte's lengths.
    static constexpr size_t kLongNames = 63;

    bool IsListed(std::string_view name) const;

    static constexpr size_t kPackedBytes = sizeof(uint64_t);
    static constexpr size_t kByteValues = 256;

    std::vector<std::string> longNames_;  // of more than eight bytes
    // The names of eight bytes or fewer by their length, as numbers: compared at once (no name
    // holds a NUL).
    std::array<std::vector<uint64_t>, kPackedBytes + 1> shortNames_;
    bool anyWithQuestion_ = false;
    // For each first byte, bit n: a name of n bytes (kLongNames or more for the last bit) that
    // starts with it is wanted.
    std::array<uint64_t, kByteValues> lengthsByFirst_{};
};

namespace query_scan {

// Where the field that holds `at` starts, in the line that starts at `line`.
const char* FieldStart(const char* line, const char* at);
// The first byte of [from, end) that a field's parameters turn on: "?", "&", "#", "=", or one
// that ends the field (space, tab, quote, CR); or `end`.
const char* NextFieldByte(const char* from, const char* end);
// Whether the byte ends a field: asked of every byte the field's search stops at.
inline bool EndsField(char c) { return c == ' ' || c == '\t' || c == '"' || c == '\r'; }
// The first byte of [from, end) that ends a field, or `end`.
const char* FieldEnd(const char* from, const char* end);
// Where the name before the "=" at `equals` starts, as far as the nearest "?", "&" or "#".
const char* NameStart(const char* line, const char* equals);
// True when the field at `field` opens with a parameter: its text up to the first "=" is only
// letters, digits, "_", "-" and "." (a W3C log's query field has no "?").
bool OpensWithParameter(const char* field, const char* end);
// True when "://" stands in [from, to): the query there belongs to an absolute URL.
bool IsAbsolute(const char* from, const char* to);

}  // namespace query_scan

// The kinds of query whose parameters are wanted.
struct QueryKinds {
    bool requests = true;
    bool referrers = true;

    bool Has(QueryKind kind) const { return kind == QueryKind::kRequest ? requests : referrers; }
};

// Calls found(const QueryParameter&) for each parameter with an "=" in the field that starts at
// `field`, in a line that ends at `end`, and returns where the field ends. A parameter starts
// after the field's first "?", after each "&" of the query, and at the field's start when it
// opens with one (`mayOpenWithParameter`: after a space or a tab, not a quote); it ends before
// "&", "#" or the field's end. A query of a kind not `wanted` is passed over unread (the
// parameters a field opens with may still be found).
template <typename Found>
const char* ForEachParameterOfField(const char* field, const char* end, bool mayOpenWithParameter,
                                    QueryKinds wanted, Found&& found) {
    bool questionSeen = false;  // "?q=what?s=x" is one parameter
    bool inQuery = mayOpenWithParameter && query_scan::OpensWithParameter(field, end);
    QueryKind kind = QueryKind::kRequest;
    const char* parameter = inQuery ? field : nullptr;  // the parameter under way
    const char* equals = nullptr;                       // its first "="
    auto close = [&](const char* at) {
        if (equals != nullptr)
            found(QueryParameter{
                std::string_view(parameter, static_cast<size_t>(equals - parameter)),
                std::string_view(equals + 1, static_cast<size_t>(at - equals - 1)), kind});
        parameter = nullptr;
        equals = nullptr;
    };
    const char* p = field;
    // One search from each byte that decides to the next passes the plain bytes between them.
    for (;; ++p) {
        p = query_scan::NextFieldByte(p, end);
        if (p == end || query_scan::EndsField(*p)) break;
        if (*p == '=') {
            if (parameter != nullptr && equals == nullptr) equals = p;
        } else if (*p == '?') {
            if (questionSeen) continue;
            questionSeen = true;
            close(p);
            inQuery = true;
            kind = query_scan::IsAbsolute(field, p) ? QueryKind::kReferrer : QueryKind::kRequest;
            // The kind holds to the field's end: an unwanted query's parameters are not looked at.
            if (!wanted.Has(kind)) return query_scan::FieldEnd(p + 1, end);
            parameter = p + 1;
        } else if (*p == '&') {
            if (!inQuery) continue;
            close(p);
            parameter = p + 1;
        } else {  // "#"
            close(p);
            inQuery = false;
        }
    }
    close(p);
    return p;
}

// Calls found(const QueryParameter&) for each parameter of the line [line, end), which holds no
// LF, whose name `names` has, in the queries `wanted` (and those a field opens with);
// `equals` is the line's first "=". Only the fields where an "=" follows a name that may be
// wanted are looked at closely, so that a line costs little more than a search for its "=".
template <typename Found>
void ForEachNamedParameter(const char* line, const char* equals, const char* end,
                           const ParameterNames& names, QueryKinds wanted, Found&& found) {
    while (equals != nullptr) {
        const char* name = query_scan::NameStart(line, equals);
        const char* next = equals + 1;
        if (names.MayHave(std::string_view(name, static_cast<size_t>(equals - name)))) {
            const char* field = query_scan::FieldStart(line, name);
            next = ForEachParameterOfField(field, end, field == line || field[-1] != '"', wanted,
                                           [&](const QueryParameter& parameter) {
                                               if (names.Has(parameter.name)) found(parameter);
                                           });
        }
        equals = static_cast<const char*>(std::memchr(next, '=', static_cast<size_t>(end - next)));
    }
}
