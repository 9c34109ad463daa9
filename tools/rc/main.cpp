// The resource compiler: marovane-rc [-I DIR]... INPUT.rc OUTPUT.cpp
// Reads a resource script and writes the C++ tables the program links in its place.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/rc/preprocessor.h"
#include "tools/rc/script_parser.h"
#include "tools/rc/table_writer.h"
#include "tools/rc/token_reader.h"

namespace {

// This is the exit status for failures once the arguments are accepted; kBadUsage is returned for
// bad arguments.
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

struct Options {
    std::vector<std::string> includeDirs;
    std::string input;
    std::string output;
};

// -I DIR and -IDIR, then the two file names.
bool ParseArguments(int argc, char** argv, Options* options) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // A trailing "-I" with no directory after it falls through to the dash check and is
        // rejected.
        if (argument == "-I" && i + 1 < argc) {
            options->includeDirs.push_back(argv[++i]);
        } else if (argument.size() > 2 && argument.compare(0, 2, "-I") == 0) {
            options->includeDirs.push_back(argument.substr(2));
        } else if (!argument.empty() && argument[0] == '-') {
            return false;
        } else {
            files.push_back(argument);
        }
    }
    // There must be exactly one input and one output, in that order; -I options may come anywhere
    // among them.
    if (files.size() != 2) return false;
    options->input = files[0];
    options->output = files[1];
    return true;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    // close() sets failbit when the final flush fails, and a file that never opened is already
    // failed, so both count as a write failure.
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, &options)) {
        std::fprintf(stderr, "usage: marovane-rc [-I DIR]... INPUT.rc OUTPUT.cpp\n");
        return kBadUsage;
    }
    // The TokenReader reads every token through this preprocessor, which searches the -I
    // directories.
    Preprocessor source(options.includeDirs);
    if (!source.Open(options.input)) {
        std::fprintf(stderr, "%s\n", source.error().c_str());
        return kFailed;
    }
    TokenReader in(&source);
    ResourceScript script;
    if (!ParseScript(in, &script)) {
        std::fprintf(stderr, "%s\n", in.error().c_str());
        return kFailed;
    }
    // Only the input's file name, without its directory, is passed to WriteTables.
    const std::string name = std::filesystem::path(options.input).filename().string();
    if (!WriteFile(options.output, WriteTables(script, name))) {
        std::fprintf(stderr, "marovane-rc: cannot write %s\n", options.output.c_str());
        return kFailed;
    }
    return 0;
}
