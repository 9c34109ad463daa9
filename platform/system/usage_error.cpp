/*
 * Names what getopt_long refused and prints usage errors with a --help hint.
 */
#include "platform/system/usage_error.h"

#include <getopt.h>

#include <cstdio>

std::string RefusedOption(int result, char** argv) {
    // A nonzero optopt below kFirstLongOnlyOption is a letter; otherwise argv[optind - 1], the
    // argument just consumed, names it.
    const std::string name = optopt > 0 && optopt < kFirstLongOnlyOption
                                 ? std::string("-") + static_cast<char>(optopt)
                                 : std::string(argv[optind - 1]);
    if (result == ':') return "option '" + name + "' needs a value";
    return "unknown option '" + name + "'";
}

int UsageError(const char* program, const std::string& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program, message.c_str(), program);
    return kExitUsage;
}
