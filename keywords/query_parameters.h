#pragma once

#include <cstddef>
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
    std::vector<std::string> names_;
    bool anyWithQuestion_ = false;
};

namespace query_scan {

// Fields end at a space, a tab, a quote, or a CR before the line's LF.
inline bool EndsField(char c) { return c == ' ' || c == '\t' || c == '"' || c == '\r'; }
// Where the field that holds `at` starts, in the line that starts at `line`.
const char* FieldStart(const char* line, const char* at);
// Where the field that holds `at` ends, in the line that ends at `end`.
const char* FieldEnd(const char* at, const char* end);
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

// Calls found(const QueryParameter&) for each parameter with an "=" in the field [field, end).
// A parameter starts after the field's first "?", after each "&" of the query, and at the
// field's start when it opens with one (`mayOpenWithParameter`: after a space or a tab, not a
// quote); it ends before "&", "#" or the field's end.
template <typename Found>
void ForEachParameterOfField(const char* field, const char* end, bool mayOpenWithParameter,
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
    for (const char* p = field; p != end; ++p) {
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
    close(end);
}

// Calls found(const QueryParameter&) for each parameter of the line [line, end), which holds no
// LF, whose name `names` has. Only the fields where an "=" follows a name that may be wanted are
// looked at closely, so that a line costs little more than a search for its "=".
template <typename Found>
void ForEachNamedParameter(const char* line, const char* end, const ParameterNames& names,
                           Found&& found) {
    for (const char* p = line; p != end;) {
        const auto* equals = static_cast<const char*>(std::memchr(p, '=', end - p));
        if (equals == nullptr) return;
        const char* name = query_scan::NameStart(line, equals);
        if (!names.MayHave(std::string_view(name, static_cast<size_t>(equals - name)))) {
            p = equals + 1;
            continue;
        }
        const char* field = query_scan::FieldStart(line, name);
        const char* fieldEnd = query_scan::FieldEnd(equals, end);
        ForEachParameterOfField(field, fieldEnd, field == line || field[-1] != '"',
                                [&](const QueryParameter& parameter) {
                                    if (names.Has(parameter.name)) found(parameter);
                                });
        p = fieldEnd;
    }
}
