#pragma once

#include <array>
#include <bitset>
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

    bool Has(std::string_view name) const;
    // Whether the text between an "=" and the nearest "?", "&" or field end before it may be a
    // wanted name: it is the whole name unless the name holds a "?" (one after the query's).
    bool MayHave(std::string_view tail) const { return anyWithQuestion_ || Has(tail); }

  private:
    static constexpr size_t kShortNames = 64;

    static constexpr size_t kPackedBytes = sizeof(uint64_t);
    static constexpr size_t kByteValues = 256;

    std::vector<std::string> longNames_;  // of more than eight bytes
    // The names of eight bytes or fewer by their length, as numbers: compared at once (no name
    // holds a NUL).
    std::array<std::vector<uint64_t>, kPackedBytes + 1> shortNames_;
    bool anyWithQuestion_ = false;
    uint64_t lengths_ = 0;  // bit n: a name of n bytes is wanted, for n < kShortNames
    std::bitset<kByteValues> firstBytes_;  // the names' first bytes
};

namespace query_scan {

// Where the field that holds `at` starts, in the line that starts at `line`.
const char* FieldStart(const char* line, const char* at);
// Where the field that holds `at` ends, in a line that ends at `end`.
const char* FieldEnd(const char* at, const char* end);
// The first "?", "&" or "#" in [from, to), or `to`.
const char* NextMark(const char* from, const char* to);
// Where the name before the "=" at `equals` starts, as far as the nearest "?", "&" or "#".
const char* NameStart(const char* line, const char* equals);
// True when the field at `field` opens with a parameter: its text up to the first "=" is only
// letters, digits, "_", "-" and "." (a W3C log's query field has no "?").
bool OpensWithParameter(const char* field, const char* end);
// True when "://" stands in [from, to): the query there belongs to an absolute URL.
bool IsAbsolute(const char* from, const char* to);
// Splits the parameter [begin, end) at its first "="; false when it has none.
bool SplitParameter(const char* begin, const char* end, QueryKind kind, QueryParameter* found);

}  // namespace query_scan

// Calls found(const QueryParameter&) for each parameter with an "=" in the field that starts at
// `field`, in a line that ends at `end`, and returns where the field ends. A parameter starts
// after the field's first "?", after each "&" of the query, and at the field's start when it
// opens with one (`mayOpenWithParameter`: after a space or a tab, not a quote); it ends before
// "&", "#" or the field's end.
template <typename Found>
const char* ForEachParameterOfField(const char* field, const char* end, bool mayOpenWithParameter,
                                    Found&& found) {
    bool questionSeen = false;  // "?q=what?s=x" is one parameter
    bool inQuery = mayOpenWithParameter && query_scan::OpensWithParameter(field, end);
    QueryKind kind = QueryKind::kRequest;
    const char* parameter = inQuery ? field : nullptr;  // the parameter under way
    auto close = [&](const char* at) {
        QueryParameter p;
        if (parameter != nullptr && query_scan::SplitParameter(parameter, at, kind, &p)) found(p);
        parameter = nullptr;
    };
    const char* const fieldEnd = query_scan::FieldEnd(field, end);
    for (const char* p = field;; ++p) {
        // Most of a field is plain bytes: a search passes them to the next that decides.
        p = query_scan::NextMark(p, fieldEnd);
        if (p == fieldEnd) break;
        if (*p == '?' && !questionSeen) {
            questionSeen = true;
            close(p);
            inQuery = true;
            kind = query_scan::IsAbsolute(field, p) ? QueryKind::kReferrer : QueryKind::kRequest;
            parameter = p + 1;
        } else if (*p == '&' && inQuery) {
            close(p);
            parameter = p + 1;
        } else if (*p == '#') {
            close(p);
            inQuery = false;
        }
    }
    close(fieldEnd);
    return fieldEnd;
}

// Calls found(const QueryParameter&) for each parameter of the line [line, end), which holds no
// LF, whose name `names` has; `equals` is the line's first "=". Only the fields where an "="
// follows a name that may be wanted are looked at closely, so that a line costs little more
// than a search for its "=".
template <typename Found>
void ForEachNamedParameter(const char* line, const char* equals, const char* end,
                           const ParameterNames& names, Found&& found) {
    while (equals != nullptr) {
        const char* name = query_scan::NameStart(line, equals);
        const char* next = equals + 1;
        if (names.MayHave(std::string_view(name, static_cast<size_t>(equals - name)))) {
            const char* field = query_scan::FieldStart(line, name);
            next = ForEachParameterOfField(field, end, field == line || field[-1] != '"',
                                           [&](const QueryParameter& parameter) {
                                               if (names.Has(parameter.name)) found(parameter);
                                           });
        }
        equals = static_cast<const char*>(std::memchr(next, '=', static_cast<size_t>(end - next)));
    }
}
