// Runs the real marovane-rc on small scripts in a temporary folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

// status is the exit code, or -1 when the process did not exit normally.
struct Outcome {
    int status;
    std::string err;
    std::string cpp;  // the generated file, empty when none was written
};

class RcCompiler : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = folder_.Path();
        ASSERT_FALSE(dir_.empty());
        // The folder given to -I, where the tests put headers included with angle brackets.
        ASSERT_EQ(mkdir((dir_ + "/inc").c_str(), 0700), 0);
    }
    void Write(const std::string& name, const std::string& bytes) const {
        folder_.Write(name, bytes);
    }
    std::string Read(const std::string& name) const { return folder_.Read(name); }

    // Compiles the script as test.rc, with inc/ as the include directory.
    Outcome Compile(const std::string& script) const {
        Write("test.rc", script);
        // MAROVANE_RC is pasted in as a string literal; stderr goes to err.txt, which Read then
        // returns.
        const std::string command =
            "cd '" + dir_ + "' && " MAROVANE_RC " -I inc test.rc out.cpp 2> err.txt";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read("err.txt"), Read("out.cpp")};
    }

    // Declared before dir_ so it exists when SetUp copies its path.
    TempFolder folder_{"marovane-rc"};
    std::string dir_;
};

TEST_F(RcCompiler, AppliesDefaultsStylesDefinesAndEscapes) {
    Write("inc/ids.h", "#pragma once\n#define BASE 10\n#define IDC_NAME (BASE + 2)\n");
    const Outcome got = Compile(
        "#pragma code_page(65001)\n"
        "#include <ids.h>\n"
        "/* a comment\n   over two lines */\n"
        "1 DIALOGEX 0, 0, 100, 50  // the header\n"
        "STYLE WS_POPUP\n"
        "CAPTION \"Say \"\"hi\"\" \\\\ there\"\n"
        "FONT 9, \"Gothic\", 400, 0, 0x80\n"
        "{\n"
        "    LTEXT \"Name:\", -1, 5, 5, 40, 8, NOT WS_GROUP | SS_NOPREFIX\n"
        "    EDITTEXT IDC_NAME, 50, 5, 0x28, 12, ES_AUTOHSCROLL | NOT WS_BORDER\n"
        "    PUSHBUTTON \"A\\tB\", 1, 5, 20, 40, 14\n"
        "    CONTROL \"\", 3, \"edit\", WS_TABSTOP, 1, 2, 3, 4, 0, 77\n"
        "}\n"
        "2 MENU DISCARDABLE\n"
        "BEGIN\n"
        "    MENUITEM \"Off\", 5, GRAYED\n"
        "END\n"
        "3 ACCELERATORS\n"
        "BEGIN\n"
        "    \"^C\", 7\n"
        "    \"a\", 8, ASCII, NOINVERT\n"
        "END\n");
    ASSERT_EQ(got.status, 0) << got.err;
    // The styles are sums of the usual Win32 bits: WS_POPUP 0x80000000 + WS_CAPTION 0x00C00000
    // gives 0x80C00000; LTEXT gives WS_CHILD|WS_VISIBLE 0x50000000 + SS_NOPREFIX 0x80, with
    // WS_GROUP removed by NOT; EDITTEXT gives 0x50000000 + WS_TABSTOP 0x10000 + ES_AUTOHSCROLL
    // 0x80, with WS_BORDER removed. Id -1 is written as 4294967295u, IDC_NAME as 10 + 2 = 12, 0x28
    // as 40, "^C" as key 0x3 and "a" as 0x61.
    const char* expected[] = {
        // A caption adds its bar to the style.
        "{1u, 0x80C00000u, 0, 0, 100, 50, \"Say \\\"hi\\\" \\\\ there\", 9, \"Gothic\", "
        "kDialogItems1, 4}",
        "{\"Static\", \"Name:\", 4294967295u, 0x50000080u, 5, 5, 40, 8}",
        "{\"Edit\", \"\", 12u, 0x50010080u, 50, 5, 40, 12}",
        "{\"Button\", \"A\\tB\", 1u, 0x50010000u, 5, 20, 40, 14}",
        "{\"Edit\", \"\", 3u, 0x50010000u, 1, 2, 3, 4}",
        "{0, 0x1u, 5u, \"Off\"}",
        "{0x0u, 0x3u, 7u}",
        "{0x0u, 0x61u, 8u}",
        "    nullptr, 0,\n",  // no strings
    };
    // Each fragment is searched for anywhere in the output, so neither order nor surrounding code
    // is checked.
    for (const char* fragment : expected) {
        EXPECT_NE(got.cpp.find(fragment), std::string::npos) << fragment << "\n" << got.cpp;
    }
}

struct ErrorCase {
    const char* name;
    const char* script;
    const char* otherFile;  // written beside test.rc when not null
    const char* otherText;
    const char* message;
};

// Names the case in test output instead of its bytes.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class RcCompilerErrors : public RcCompiler, public testing::WithParamInterface<ErrorCase> {};

// Each failure must exit with status 1, print exactly its message and one newline, and leave no
// out.cpp.
TEST_P(RcCompilerErrors, NamesFileAndLineAndWritesNothing) {
    const ErrorCase& c = GetParam();
    // The other file goes beside test.rc, not into inc/, as in the included header that holds an
    // unclosed comment.
    if (c.otherFile != nullptr) Write(c.otherFile, c.otherText);
    const Outcome got = Compile(c.script);
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.err, std::string(c.message) + "\n");
    EXPECT_EQ(got.cpp, "");
}

const ErrorCase kErrorCases[] = {
    {"UnknownIdentifier", "#define IDS_HELLO 1\nSTRINGTABLE\nBEGIN\n    IDS_HELO \"Hello\"\nEND\n",
     nullptr, nullptr, "test.rc:4: unknown identifier 'IDS_HELO'"},
    {"UnterminatedString", "1 MENU\nBEGIN\n    POPUP \"File\n    BEGIN\n", nullptr, nullptr,
     "test.rc:3: unterminated string"},
    {"MissingEnd",
     "1 MENU\nBEGIN\n    POPUP \"File\"\n    BEGIN\n        MENUITEM \"Exit\", 2\n"
     "    END\n",
     nullptr, nullptr, "test.rc:2: BEGIN without a matching END"},
    {"FaultInIncludedFile", "#include \"ids.h\"\n", "ids.h", "#define A 1\n/* open\n",
     "ids.h:2: unterminated comment"},
    {"MissingInclude", "\n#include \"nope.h\"\n", nullptr, nullptr,
     "test.rc:2: cannot find include file \"nope.h\""},
    {"OtherCodePage", "#pragma code_page(932)\n", nullptr, nullptr,
     "test.rc:1: only code_page(65001), UTF-8, is supported"},
    {"UnknownResourceType", "1 BITMAP \"logo.bmp\"\n", nullptr, nullptr,
     "test.rc:1: unknown resource type 'BITMAP'"},
    {"TextWithoutCp932Form", "STRINGTABLE\nBEGIN\n    1 \"\xF0\x9F\x98\x80\"\nEND\n", nullptr,
     nullptr, "test.rc:3: \"\xF0\x9F\x98\x80\" is not UTF-8 that CP932 can hold"},
    {"StringDefinedTwice", "STRINGTABLE\nBEGIN\n    1 \"a\"\n    1 \"b\"\nEND\n", nullptr, nullptr,
     "test.rc:4: string 1 is defined twice"},
    {"UnsupportedControlClass",
     "1 DIALOG 0, 0, 10, 10\nBEGIN\n    CONTROL \"x\", 1, \"ListBox\", 0, 0, 0, 5, 5\nEND\n",
     nullptr, nullptr, "test.rc:3: unsupported control class \"ListBox\""},
    {"BrokenIcon", "1 ICON \"bad.ico\"\n", "bad.ico", "GIF89a",
     "test.rc:1: bad.ico: not an .ico file"},
};

// Test names come from each case's name, so names must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, RcCompilerErrors, testing::ValuesIn(kErrorCases),
                         [](const testing::TestParamInfo<ErrorCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
