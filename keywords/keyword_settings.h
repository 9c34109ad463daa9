#pragma once

#include <string>
#include <vector>

// What a keyword report counts: each parameter's whole phrase, or each of its words.
enum class KeywordUnit { kPhrases, kWords };

// Whose queries count: the requests' (the site's own search), the referrers' (absolute URLs:
// searches elsewhere that led here), or both.
enum class KeywordSource { kRequests, kReferrers, kAll };

// The names of the query parameters that carry search words on common sites and engines.
std::vector<std::string> DefaultKeywordNames();

// What to look for in a log and how to count it.
struct KeywordSettings {
    KeywordUnit unit = KeywordUnit::kPhrases;
    KeywordSource from = KeywordSource::kRequests;
    std::vector<std::string> names = DefaultKeywordNames();
    // How values are read, as in a conversion.
    bool eucKana = false;
    bool hexEscapes = false;
    bool uEscapes = false;
    bool doubleDecode = false;
    bool jsonEscapes = false;
    bool rawBytes = false;
};
