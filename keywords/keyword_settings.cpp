/*
 * Gives the query-parameter names that KeywordSettings searches for unless a run supplies its own
 * list.
 */
#include "keywords/keyword_settings.h"

std::vector<std::string> DefaultKeywordNames() {
    return {"q",    "p",     "s",       "k",        "kw",     "wd",         "word",
            "text", "query", "keyword", "keywords", "search", "searchword", "search_query"};
}
