#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/temp_folder.h"

// What a run of marovane-conv gave.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs the real marovane-conv binary, from a temporary folder that holds no code table.
class ConvCli : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = folder_.Path();
        ASSERT_FALSE(dir_.empty());
    }
    std::string Write(const std::string& name, const std::string& bytes) const {
        return folder_.Write(name, bytes);
    }
    std::string Read(const std::string& name) const { return folder_.Read(name); }
    bool Exists(const std::string& name) const { return folder_.Exists(name); }
    std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }

    // Runs a shell command in the temporary folder; its exit status.
    int Shell(const std::string& command) const {
        const int status = std::system(("cd '" + dir_ + "' && " + command).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs marovane-conv with the arguments (shell words) in the temporary folder, standard
    // input from `input` and standard output to .stdout unless `streams` says otherwise.
    Outcome Run(const std::string& arguments, const std::string& input = "",
                const std::string& streams = "< .stdin > .stdout") const {
        Write(".stdin", input);
        Write(".stdout", "");
        const int status =
            Shell("LC_ALL=C.UTF-8 " MAROVANE_CONV " " + arguments + " " + streams + " 2> .stderr");
        return {status, Read(".stdout"), Read(".stderr")};
    }

    // A temporary file that a conversion left behind: hidden, named after its output.
    std::string TemporaryFile() const {
        static const std::regex kTemporaryName(R"(\..+\.[A-Za-z0-9]{6})");
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (std::regex_match(name, kTemporaryName)) return name;
        }
        return "";
    }
    bool HasTemporaryFiles() const { return !TemporaryFile().empty(); }

    TempFolder folder_{"marovane-cli"};
    std::string dir_;
};
