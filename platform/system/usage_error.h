#pragma once

#include <string>

// How both programs refuse a command line: the same exit status and the same words.

// The exit status for a command line the program does not take.
constexpr int kExitUsage = 2;

// getopt_long values of the options that have no letter start here.
constexpr int kFirstLongOnlyOption = 256;

// What getopt_long, with ':' first in its short options, just refused, after it returned
// `result` (':' for a missing value, '?' for an unknown option): "option '--pause' needs a
// value" or "unknown option '-x'". A short option is named by its letter, which may stand
// inside a cluster ("-xq"), a long one as written.
std::string RefusedOption(int result, char** argv);

// Prints "PROGRAM: MESSAGE" and a pointer to PROGRAM --help on standard error; returns
// kExitUsage.
int UsageError(const char* program, const std::string& message);
