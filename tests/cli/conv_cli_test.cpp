// Runs the real marovane-conv binary, from a temporary folder that holds no code table.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class ConvCli : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = folder_.Path();
        ASSERT_FALSE(dir_.empty());
    }
    void Write(const std::string& name, const std::string& bytes) const {
        folder_.Write(name, bytes);
    }
    std::string Read(const std::string& name) const { return folder_.Read(name); }

    // Runs marovane-conv with the arguments (shell words) in the temporary folder.
    Outcome Run(const std::string& arguments, const std::string& input = "") const {
        Write(".stdin", input);
        const std::string command = "cd '" + dir_ + "' && LC_ALL=C.UTF-8 " MAROVANE_CONV " " +
                                    arguments + " < .stdin > .stdout 2> .stderr";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(".stdout"), Read(".stderr")};
    }

    TempFolder folder_{"marovane-cli"};
    std::string dir_;
};

TEST_F(ConvCli, ConvertsEachLogBesideItWithTheInstalledTable) {
    Write("access_log", "GET /s?q=%E3%81%82+x HTTP/1.1\r\nGET /NULL.printer HTTP/1.0\n");
    Write("other_log", "GET /s?q=%A4%A2 HTTP/1.1\n");
    const Outcome got = Run("access_log other_log");
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(Read("access_log.txt"), "GET /s?q=\x82\xA0 x HTTP/1.1\r\n");
    EXPECT_EQ(Read("other_log.txt"), "GET /s?q=\x82\xA0 HTTP/1.1\r\n");
    EXPECT_NE(got.err.find("access_log: 終わりました。 (2 records)"), std::string::npos) << got.err;
    EXPECT_EQ(got.err.find('\r'), std::string::npos);  // no progress line off a terminal
    EXPECT_EQ(Run("--quiet access_log").err, "");
}

TEST_F(ConvCli, PassesEverySettingOfTheForm) {
    Write("access_log", "GET /a.html HTTP/1.1 r=?q=%B0%A1%8E%B1\nGET /a.gif HTTP/1.1\n");
    EXPECT_EQ(Run("-e --html-only --euc-kana -q -o out.txt access_log").status, 0);
    EXPECT_EQ(Read("out.txt"), "GET /a.html HTTP/1.1 r=?q=\xB0\xA1\x8E\xB1\r\n");
    EXPECT_EQ(Run("--sjis --euc-kana --pause 1 -q -o out.txt access_log").status, 0);
    EXPECT_EQ(Read("out.txt"), "GET /a.html HTTP/1.1 r=?q=\x88\x9F\xB1\r\nGET /a.gif HTTP/1.1\r\n");
}

TEST_F(ConvCli, WritesUtf8) {
    Write("access_log", "q=%E3%81%82%F0%9F%98%80&r=%A4%A4&s=%82%A4&t=%87%40\n");
    const std::string utf8 = "q=あ😀&r=い&s=う&t=%87%40\r\n";
    EXPECT_EQ(Run("-w -q access_log").status, 0);
    EXPECT_EQ(Read("access_log.txt"), utf8);
    EXPECT_EQ(Run("-e --utf8 -q -o out.txt access_log").status, 0);  // the last choice wins
    EXPECT_EQ(Read("out.txt"), utf8);
    EXPECT_NE(Run("--help").out.find("-w, --utf8"), std::string::npos);
}

TEST_F(ConvCli, ReadsStandardInputAndWritesStandardOutput) {
    const Outcome got = Run("-q -", "q=%E3%81%82\nlast");
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.out, "q=\x82\xA0\r\nlast");
}

TEST_F(ConvCli, ReportsFailuresInTheLocaleEncodingAndGoesOn) {
    Write("access_log", "a\n");
    const Outcome got = Run("missing_log access_log");
    EXPECT_EQ(got.status, 1);
    EXPECT_NE(got.err.find("ログファイル .\\missing_log を開けませんでした。"), std::string::npos)
        << got.err;
    EXPECT_EQ(Read("access_log.txt"), "a\r\n");

    EXPECT_EQ(Run("--code-table nowhere.txt access_log").status, 1);
    EXPECT_EQ(Run("-o /dev/full access_log").status, 1);
}

TEST_F(ConvCli, RejectsBadUsage) {
    const char* const cases[] = {"", "--bogus x", "--pause abc x", "--pause", "-o a.txt x y"};
    for (const char* arguments : cases) {
        const Outcome got = Run(arguments);
        EXPECT_EQ(got.status, 2) << arguments;
        EXPECT_NE(got.err.find("--help"), std::string::npos) << arguments;
    }
    EXPECT_EQ(Run("--help").status, 0);
    EXPECT_NE(Run("--help").out.find("Usage: marovane-conv"), std::string::npos);
    EXPECT_EQ(Run("--version").out, "marovane-conv 1.0.0.1\n");
}

}  // namespace
