// The real marovane-conv binary: conversions, standard streams, messages and usage.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/cli/conv_cli_fixture.h"

namespace {

const char kLog[] = "GET /s?q=%E3%81%82+x HTTP/1.1\r\nGET /NULL.printer HTTP/1.0\nlast";
const char kConverted[] = "GET /s?q=\x82\xA0 x HTTP/1.1\r\nlast";

TEST_F(ConvCli, ConvertsEachLogBesideItSilently) {
    Write("access_log", kLog);
    Write("other_log", "GET /s?q=%A4%A2 HTTP/1.1\n");
    const Outcome got = Run("access_log other_log");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.err, "");  // success says nothing off a terminal
    EXPECT_EQ(Read("access_log.txt"), kConverted);
    EXPECT_EQ(Read("other_log.txt"), "GET /s?q=\x82\xA0 HTTP/1.1\r\n");
    EXPECT_FALSE(HasTemporaryFiles());
}

TEST_F(ConvCli, TakesFileNamesAsTheSystemsOwnBytes) {
    const char* const names[] = {"with space.log",  "café.log",  "日本語.log",
                                 "back\\slash.log", "-dash.log", "DATA"};
    Write("DATA.TXT", "keep");  // another file, whatever its case
    for (const std::string name : names) {
        Write(name, kLog);
        const Outcome got = Run("-- '" + name + "'");
        EXPECT_EQ(got.status, 0) << name << ": " << got.err;
        EXPECT_EQ(Read(name + ".txt"), kConverted) << name;
    }
    EXPECT_EQ(Read("DATA.TXT"), "keep");
    EXPECT_FALSE(Exists("back/slash.log.txt"));
}

TEST_F(ConvCli, PassesEverySetting) {
    Write("access_log", "GET /a.html HTTP/1.1 r=?q=%B0%A1%8E%B1\nGET /a.gif HTTP/1.1\n");
    EXPECT_EQ(Run("-e --html-only --euc-kana -o out.txt access_log").status, 0);
    EXPECT_EQ(Read("out.txt"), "GET /a.html HTTP/1.1 r=?q=\xB0\xA1\x8E\xB1\r\n");
    EXPECT_EQ(Run("--sjis --euc-kana --pause 1 -j 3 -o out.txt access_log").status, 0);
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

TEST_F(ConvCli, ReadsHexAndUEscapesOnlyWhenAsked) {
    const std::string log = R"(GET /\xe6\xa4\x9c\xe7\xb4\xa2?q=%u30C6%u30B9%u30C8 HTTP/1.1)"
                            "\n";
    EXPECT_EQ(Run("-w", log).out, R"(GET /\xe6\xa4\x9c\xe7\xb4\xa2?q=%u30C6%u30B9%u30C8 HTTP/1.1)"
                                  "\r\n");
    EXPECT_EQ(Run("-w -x", log).out, "GET /検索?q=%u30C6%u30B9%u30C8 HTTP/1.1\r\n");
    EXPECT_EQ(Run("-w --u-escapes", log).out, R"(GET /\xe6\xa4\x9c\xe7\xb4\xa2?q=テスト HTTP/1.1)"
                                              "\r\n");
    EXPECT_EQ(Run("-wxu", log).out, "GET /検索?q=テスト HTTP/1.1\r\n");
    EXPECT_EQ(Run("--hex-escapes -u -e", log).out,
              "GET /\xB8\xA1\xBA\xF7?q=\xA5\xC6\xA5\xB9\xA5\xC8 HTTP/1.1\r\n");
}

// The README's table of which option reads which server's log: a line of each, escaped as the
// server's documentation says it writes one, and what -w makes of it.
TEST_F(ConvCli, ReadsEachServersLogWithTheOptionsTheReadmeNames) {
    const struct {
        const char* server;
        const char* options;
        std::string line;
        std::string utf8;
    } rows[] = {
        // Raw bytes of the request line and headers as \xHH, '"' as \".
        {"Apache httpd", "-x",
         R"(192.0.2.1 - - [17/Dec/2026:12:00:00 +0900] "GET /s?q=%E6%97%A5 HTTP/1.1" 200 5 "-" "UA \xe3\x83\x86\"x\"")",
         R"(192.0.2.1 - - [17/Dec/2026:12:00:00 +0900] "GET /s?q=日 HTTP/1.1" 200 5 "-" "UA テ\"x\"")"},
        // '"', '\\', controls and bytes 7F-FF as \xXX.
        {"nginx", "-x", R"("GET /\xe6\xa4\x9c\xe7\xb4\xa2 HTTP/1.1" 200 "curl/8.5.0")",
         R"("GET /検索 HTTP/1.1" 200 "curl/8.5.0")"},
        // escape=json: '"' and '\\' escaped, controls as \n or \u00XX, bytes 80-FF raw.
        {"nginx escape=json", "-r",
         "{\"uri\":\"/\xE6\xA4\x9C\xE7\xB4\xA2\",\"args\":\"q=%E6%97%A5\",\"ua\":\"a\\u0009b\"}",
         R"({"uri":"/検索","args":"q=日","ua":"a\u0009b"})"},
        // Fields URL-encoded once more: every "%" of the request as "%25", spaces as %20.
        {"CloudFront", "-2",
         "2026-12-17\t03:00:00\tNRT57-C1\t512\t192.0.2.1\tGET\td111.cloudfront.net\t"
         "/%25E6%25A4%259C%25E7%25B4%25A2\t200\t-\tMozilla/5.0%20(X11)\tq=%25E6%2597%25A5",
         "2026-12-17\t03:00:00\tNRT57-C1\t512\t192.0.2.1\tGET\td111.cloudfront.net\t"
         "/検索\t200\t-\tMozilla/5.0%20(X11)\tq=日"},
        // The request line as the client sent it.
        {"AWS load balancer", "",
         R"(https 2026-12-17T03:00:00Z app/lb/5 192.0.2.1:465 10.0.0.1:80 0.0 0.0 0.0 200 200 34 366 "GET https://example.jp:443/%E6%A4%9C%E7%B4%A2?q=%E6%97%A5 HTTP/1.1" "Mozilla/5.0")",
         R"(https 2026-12-17T03:00:00Z app/lb/5 192.0.2.1:465 10.0.0.1:80 0.0 0.0 0.0 200 200 34 366 "GET https://example.jp:443/検索?q=日 HTTP/1.1" "Mozilla/5.0")"},
        // cs-uri-stem decoded and raw, here Shift_JIS with UTF-8 logging off; the query as
        // sent; spaces in fields as "+".
        {"IIS", "-r",
         "2026-12-17 03:00:00 192.0.2.10 GET /\x8C\x9F\x8D\xF5.aspx q=%E6%97%A5 80 - 192.0.2.1 "
         "Mozilla/5.0+(Windows+NT+10.0) - 200 0 0 15",
         "2026-12-17 03:00:00 192.0.2.10 GET /検索.aspx q=日 80 - 192.0.2.1 "
         "Mozilla/5.0+(Windows+NT+10.0) - 200 0 0 15"},
        // Text beyond ASCII as \uXXXX, as JSON encoders write it by default.
        {"JSON lines", "-J", R"({"path":"/\u691c\u7d22","q":"\u65e5\u672c","ua":"a \"b\""})",
         R"({"path":"/検索","q":"日本","ua":"a \"b\""})"},
        // Labelled fields with the server's own escaping (here nginx's).
        {"LTSV", "-x", "host:192.0.2.1\treq:GET /%E6%A4%9C%E7%B4%A2 HTTP/1.1\tua:\\xe3\\x83\\x86",
         "host:192.0.2.1\treq:GET /検索 HTTP/1.1\tua:テ"},
    };
    for (const auto& row : rows) {
        const Outcome got = Run(std::string("-w ") + row.options, row.line + "\n");
        EXPECT_EQ(got.status, 0) << row.server << ": " << got.err;
        EXPECT_EQ(got.out, row.utf8 + "\r\n") << row.server;
        // Without its option the line is not read whole in one output at least (raw UTF-8
        // shows in Shift_JIS output, raw Shift_JIS in UTF-8 output).
        if (row.options[0] != '\0') {
            const bool sjisDiffers = Run("-s", row.line + "\n").out !=
                                     Run(std::string("-s ") + row.options, row.line + "\n").out;
            EXPECT_TRUE(sjisDiffers || Run("-w", row.line + "\n").out != got.out) << row.server;
        }
    }
    // And in Shift_JIS, the IIS line's raw Shift_JIS stays itself.
    EXPECT_NE(Run("-s -r", rows[5].line + "\n").out.find(" /\x8C\x9F\x8D\xF5.aspx q=\x93\xFA "),
              std::string::npos);
    const std::string help = Run("--help").out;
    for (const char* option : {"-2, --double-decode", "-J, --json-escapes", "-r, --raw-bytes"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST_F(ConvCli, ReadsStandardInputAndWritesStandardOutput) {
    for (const char* arguments : {"-", ""}) {
        const Outcome got = Run(arguments, kLog);
        EXPECT_EQ(got.status, 0) << got.err;
        EXPECT_EQ(got.out, kConverted) << arguments;
    }
    Write("access_log", kLog);
    EXPECT_EQ(Run("-o - access_log").out, kConverted);
}

TEST_F(ConvCli, NeverWritesOverTheLog) {
    const std::string log = Write("access.log", kLog);
    ASSERT_EQ(link(log.c_str(), (dir_ + "/hard").c_str()), 0);
    ASSERT_EQ(symlink("access.log", (dir_ + "/soft").c_str()), 0);
    for (const char* output : {"access.log", "./access.log", "hard", "soft"}) {
        const Outcome got = Run(std::string("-o ") + output + " access.log");
        EXPECT_EQ(got.status, 1) << output;
        EXPECT_EQ(got.err, std::string("marovane-conv: ") + output +
                               ": is the log itself: nothing was written\n");
    }
    EXPECT_EQ(Run("-o - access.log", "", ">> access.log").status, 1);  // standard output
    EXPECT_EQ(Run("", "", "< access.log >> access.log").status, 1);
    EXPECT_EQ(Read("access.log"), kLog);
    EXPECT_FALSE(HasTemporaryFiles());
}

// An output named with -o is written where it points, as cp and tee write: the file a link
// points to is replaced and the link stays; a FIFO is written as it is.
TEST_F(ConvCli, WritesWhereANamedOutputPoints) {
    Write("access.log", kLog);
    Write("target.txt", "old");
    ASSERT_EQ(symlink("target.txt", (dir_ + "/link.txt").c_str()), 0);
    EXPECT_EQ(Run("-o link.txt access.log").status, 0);
    EXPECT_EQ(Read("target.txt"), kConverted);
    struct stat info;
    ASSERT_EQ(lstat((dir_ + "/link.txt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));

    ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
    EXPECT_EQ(Shell("{ timeout 10 cat fifo > from_fifo & } && " MAROVANE_CONV
                    " -o fifo access.log && wait"),
              0);
    EXPECT_EQ(Read("from_fifo"), kConverted);
    EXPECT_FALSE(HasTemporaryFiles());
}

TEST_F(ConvCli, NamesEachFailureWithItsReasonAndGoesOn) {
    Write("access_log", "a\n");
    std::filesystem::create_directory(dir_ + "/adir");
    ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"missing_log access_log", "marovane-conv: missing_log: No such file or directory\n"},
        {"adir", "marovane-conv: adir: Is a directory\n"},
        // What has no folder to write beside, or would hang a cron job, needs -o.
        {"/dev/null access_log",
         "marovane-conv: /dev/null: is a character device, not a regular file: name its output "
         "with -o, or give it on standard input\n"},
        {"fifo access_log",
         "marovane-conv: fifo: is a FIFO, not a regular file: name its output with -o, or give "
         "it on standard input\n"},
        {"-o out.txt /proc/self/mem", "marovane-conv: /proc/self/mem: Input/output error\n"},
        {"-o /dev/full access_log", "marovane-conv: /dev/full: No space left on device\n"},
        {"-o nofolder/out.txt access_log",
         "marovane-conv: nofolder/out.txt: cannot create a file in the folder nofolder: No such "
         "file or directory\n"},
        {"--code-table nowhere.txt access_log",
         "marovane-conv: nowhere.txt: cannot read the code table: No such file or directory\n"},
        // Control characters are escaped, never sent to the terminal.
        {"\"$(printf 'a\\033[2Jb\\tc\\001')\"",
         "marovane-conv: 'a'$'\\033''[2Jb'$'\\t''c'$'\\001': No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const Outcome got = Run(c.arguments);
        EXPECT_EQ(got.status, 1) << c.arguments;
        EXPECT_EQ(got.err, c.message) << c.arguments;
    }
    EXPECT_EQ(Read("access_log.txt"), "a\r\n");  // the log after a failed one
    EXPECT_FALSE(Exists("adir.txt"));
    EXPECT_FALSE(Exists("out.txt"));
    EXPECT_FALSE(HasTemporaryFiles());
}

// Every signal that ends a program without a crash removes the temporary file and ends the
// program as the signal would, so that a shell loop still stops.
TEST_F(ConvCli, AnInterruptedRunLeavesTheEarlierOutputAsItWas) {
    std::string log;
    for (int k = 0; k < 50; ++k) log += "GET /a.html HTTP/1.1\n";
    Write("access_log", log);
    Write("access_log.txt", "earlier");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM,
                             SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (chdir(dir_.c_str()) != 0) _exit(126);
            execl(MAROVANE_CONV, MAROVANE_CONV, "--pause", "100", "-j", "1", "access_log",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!HasTemporaryFiles() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Named after its output, so that one left by a SIGKILL says what it was for.
        ASSERT_EQ(TemporaryFile().rfind(".access_log.txt.", 0), 0u) << TemporaryFile();
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal);
        EXPECT_EQ(Read("access_log.txt"), "earlier");
        EXPECT_FALSE(HasTemporaryFiles()) << strsignal(signal);
    }
}

TEST_F(ConvCli, RejectsBadUsage) {
    const char* const cases[] = {"--bogus x",    "--pause abc x", "--pause",
                                 "-o a.txt x y", "-j 0 x",        "--jobs many x",
                                 "-o '' x",      "--output= x",   "--code-table '' x"};
    for (const char* arguments : cases) {
        const Outcome got = Run(arguments);
        EXPECT_EQ(got.status, 2) << arguments;
        EXPECT_NE(got.err.find("--help"), std::string::npos) << arguments;
    }
    EXPECT_EQ(Run("-Zq access_log").err,
              "marovane-conv: unknown option '-Z'\nTry 'marovane-conv --help'.\n");
    const Outcome help = Run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: marovane-conv"), std::string::npos);
    EXPECT_NE(help.out.find("query string"), std::string::npos);
    const Outcome version = Run("--version");
    EXPECT_EQ(version.out.substr(0, version.out.find('\n') + 1), "marovane-conv 1.0.0.1\n");
    EXPECT_NE(version.out.find("License: MIT"), std::string::npos);
    // Help that cannot be written is a failure.
    for (const char* streams : {"> /dev/full", ">&-"}) {
        EXPECT_EQ(Run("--help", "", streams).status, 1) << streams;
        EXPECT_EQ(Run("--version", "", streams).status, 1) << streams;
    }
}

TEST_F(ConvCli, NamesAClosedStandardStream) {
    Write("access_log", kLog);
    const struct {
        const char* arguments;
        const char* streams;
        const char* message;
    } cases[] = {
        {"-o - access_log", ">&-", "marovane-conv: standard output: is closed\n"},
        {"", "< access_log >&-", "marovane-conv: standard output: is closed\n"},
        {"-o out.txt -", "<&-", "marovane-conv: standard input: is closed\n"},
    };
    for (const auto& c : cases) {
        const Outcome got = Run(c.arguments, "", c.streams);
        EXPECT_EQ(got.status, 1) << c.arguments << " " << c.streams;
        EXPECT_EQ(got.err, c.message) << c.arguments << " " << c.streams;
    }
    // A closed standard error still keeps messages out of the output.
    EXPECT_EQ(Run("missing access_log", "", "2>&-").status, 1);
    EXPECT_EQ(Read("access_log.txt"), kConverted);
}

// The progress line belongs to a terminal that shows nothing else: never while standard output
// goes to the same terminal (a pager), only while the output goes to files.
TEST_F(ConvCli, ShowsProgressOnlyWhileWritingFiles) {
    std::string log;
    std::string converted;
    for (int k = 0; k < 5; ++k) log += "GET /a.html HTTP/1.1\n";
    for (int k = 0; k < 5; ++k) converted += "GET /a.html HTTP/1.1\r\n";
    Write("access_log", log);
    const struct {
        const char* command;
        bool progress;
    } cases[] = {{"-o out.txt access_log", true}, {"< access_log > out.txt", false}};
    for (const auto& c : cases) {
        const std::string command =
            std::string("LC_ALL=C.UTF-8 " MAROVANE_CONV " --pause 100 ") + c.command;
        ASSERT_EQ(Shell("script -qec '" + command + "' /dev/null < /dev/null > .terminal"), 0);
        EXPECT_EQ(Read(".terminal").find("MiB") != std::string::npos, c.progress) << c.command;
        EXPECT_EQ(Read("out.txt"), converted) << c.command;
    }
}

}  // namespace
