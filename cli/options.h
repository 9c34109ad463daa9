#pragma once

#include <string>
#include <vector>

#include "decode/output_encoding.h"

// What the command line of marovane-conv asks for.
struct ConvOptions {
    char outCode = kOutCodeSjis;
    bool htmlOnly = false;
    bool eucKana = false;
    bool hexEscapes = false;    // -x: read "\xHH" as "%HH"
    bool uEscapes = false;      // -u: read "%uXXXX" as UTF-16
    bool doubleDecode = false;  // -2: read "%25HH" as "%HH"
    bool jsonEscapes = false;   // -J: read "\uXXXX" as UTF-16
    bool rawBytes = false;      // -r: read raw bytes 80-FF
    std::string output;         // -o: the output of a single log, "-" for standard output
    std::string codeTable;
    unsigned pauseMs = 0;
    unsigned jobs = 0;  // 0: one for each online CPU but the one that writes
    bool quiet = false;
    bool force = false;             // replace read-only outputs
    std::vector<std::string> logs;  // empty: standard input, when it is not a terminal
};

enum class ParseResult { kRun, kHelp, kVersion, kUsageError };

// Parses the arguments; on kUsageError *error says what is wrong.
ParseResult ParseConvOptions(int argc, char** argv, ConvOptions* options, std::string* error);

extern const char kConvUsage[];
