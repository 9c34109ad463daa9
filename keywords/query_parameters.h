#pragma once

#include <cstddef>
#include <string_view>

// Where a query stands: in a request (logged as a path) or in an absolute URL, a referrer's.
enum class QueryKind { kRequest, kReferrer };

// A URL query parameter found in a line of a log.
struct QueryParameter {
    std::string_view name;   // before its first "="
    std::string_view value;  // after it, still escaped
    QueryKind kind;
};

namespace query_scan {

// The bytes the scan stops at; everything else is part of the text around.
enum class Stop : unsigned char { kNone, kFieldEnd, kQuote, kQuestion, kAmpersand, kHash };

Stop StopAt(unsigned char c);
// True when the field at `field` opens with a parameter: its text up to the first "=" is only
// letters, digits, "_", "-" and "." (a W3C log's query field has no "?").
bool OpensWithParameter(const char* field, const char* end);
// True when "://" stands in [from, to): the query there belongs to an absolute URL.
bool IsAbsolute(const char* from, const char* to);
// Splits the parameter [begin, end) at its first "="; false when it has none.
bool SplitParameter(const char* begin, const char* end, QueryKind kind, QueryParameter* found);

}  // namespace query_scan

// Calls found(const QueryParameter&) for each parameter with an "=" in the line [line, end),
// which holds no line end. A parameter starts after the first "?" of a field (fields end at a
// space, tab or quote), after each "&" of a query, and at a field that opens with one; it ends
// before "&", "#", a space, a tab, a quote or the line's end.
template <typename Found>
void ForEachQueryParameter(const char* line, const char* end, Found&& found) {
    using query_scan::Stop;
    const char* field = line;   // where the current field started
    bool questionSeen = false;  // a "?" stood in the field
    bool inQuery = false;       // an "&" starts a parameter
    QueryKind kind = QueryKind::kRequest;
    const char* parameter = nullptr;  // the parameter under way
    auto close = [&](const char* at) {
        QueryParameter p;
        if (parameter != nullptr && query_scan::SplitParameter(parameter, at, kind, &p)) found(p);
        parameter = nullptr;
    };
    auto openField = [&](const char* at, bool mayOpenWithParameter) {
        field = at;
        questionSeen = false;
        inQuery = mayOpenWithParameter && query_scan::OpensWithParameter(at, end);
        kind = QueryKind::kRequest;
        if (inQuery) parameter = at;
    };
    openField(line, true);
    for (const char* p = line; p != end; ++p) {
        switch (query_scan::StopAt(static_cast<unsigned char>(*p))) {
            case Stop::kNone:
                break;
            case Stop::kFieldEnd:
                close(p);
                openField(p + 1, true);
                break;
            case Stop::kQuote:
                close(p);
                openField(p + 1, false);
                break;
            case Stop::kQuestion:
                if (questionSeen) break;  // "?q=what?s=x" is one parameter
                questionSeen = true;
                close(p);
                inQuery = true;
                kind =
                    query_scan::IsAbsolute(field, p) ? QueryKind::kReferrer : QueryKind::kRequest;
                parameter = p + 1;
                break;
            case Stop::kAmpersand:
                if (!inQuery) break;
                close(p);
                parameter = p + 1;
                break;
            case Stop::kHash:
                close(p);
                inQuery = false;
                break;
        }
    }
    close(end);
}
