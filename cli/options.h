#pragma once

#include <string>
#include <vector>

#include "keywords/keyword_settings.h"
#include "run/record_converter.h"

// What the command line of marovane-conv asks for.
struct ConvOptions {
    // -s, -e, -w, --html-only, --euc-kana, and the escapes read besides "%HH": -x, -u, -2, -J
    // and -r.
    RecordSettings records;
    std::string output;  // -o: the output of a single log, "-" for standard output
    std::string codeTable;
    unsigned pauseMs = 0;  // waited in the converter's loop, for each record
    unsigned jobs = 0;     // 0: one for each online CPU but one, which the reader and writer share
    bool quiet = false;
    bool force = false;             // replace read-only outputs
    std::vector<std::string> logs;  // empty: standard input, when it is not a terminal
    bool encodingChosen = false;    // -s, -e or -w given
    // --keywords: a report of the search words in the logs' queries instead of a conversion.
    bool keywords = false;
    KeywordSettings keywordSettings;
    size_t top = 0;  // entries shown, 0 for all
    bool topGiven = false;
    const char* keywordOption = nullptr;  // a report's option given, for a usage error without it
};

enum class ParseResult { kRun, kHelp, kVersion, kUsageError };

// Parses the arguments; on kUsageError *error says what is wrong.
ParseResult ParseConvOptions(int argc, char** argv, ConvOptions* options, std::string* error);

extern const char kConvUsage[];
