/*
 * Parses STRINGTABLE blocks, appending each 'id [,] "text"' entry to the script's single shared
 * string list, and skips LANGUAGE values.
 */
#include <algorithm>

#include "tools/rc/resource_parsers.h"

namespace {

bool HasString(const std::vector<StringEntry>& strings, UINT id) {
    return std::any_of(strings.begin(), strings.end(),
                       [id](const StringEntry& entry) { return entry.id == id; });
}

// id [,] "text"
bool ParseStringEntry(TokenReader& in, std::vector<StringEntry>* strings) {
    // Taken before the id, so a duplicate is reported where its entry starts.
    const Location where = in.Peek().where;
    StringEntry entry;
    if (!in.ParseUint(&entry.id)) return false;
    in.AcceptPunct(',');
    if (!in.ParseText(&entry.text)) return false;
    // Every table read so far shares this list, so an id is checked across all of them with a
    // linear scan.
    if (HasString(*strings, entry.id)) {
        return in.Fail(where, "string " + std::to_string(entry.id) + " is defined twice");
    }
    strings->push_back(std::move(entry));
    return true;
}

}  // namespace

bool ParseStringTable(TokenReader& in, std::vector<StringEntry>* strings) {
    // Any number of LANGUAGE statements may come before the block.
    while (in.AcceptWord("LANGUAGE")) {
        if (!SkipLanguage(in)) return false;
    }
    return in.ParseBlock([&] { return ParseStringEntry(in, strings); });
}

bool SkipLanguage(TokenReader& in) {
    long long language = 0;
    long long sublanguage = 0;
    return in.ParseValue(&language) && in.ExpectComma() && in.ParseValue(&sublanguage);
}
