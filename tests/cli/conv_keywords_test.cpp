// The real marovane-conv's keyword report: a compressed log read on any number of threads into
// one report, its forms and its options.
#include <string>

#include "tests/cli/conv_cli_fixture.h"

namespace {

// Searches for ケーブル in three encodings and in half width, for "USB" in full width, with
// referrers that are searches elsewhere and posts by number; repeated into several chunks.
const char kMakeLog[] =
    "awk 'BEGIN { for (i = 0; i < 20000; i++) {"
    " print \"192.0.2.1 - - [10/Oct/2026:13:55:36 +0900] \\\"GET /search?q=%83P%81%5B%83u%83%8B"
    " HTTP/1.1\\\" 200 512 \\\"https://www.google.co.jp/search?q=usb\\\" \\\"Mozilla/5.0\\\"\";"
    " print \"192.0.2.1 - - [10/Oct/2026:13:55:37 +0900] \\\"GET /search?q=%A5%B1%A1%BC%A5%D6%A5%EB"
    " HTTP/1.1\\\" 200 512 \\\"-\\\" \\\"Mozilla/5.0\\\"\";"
    " if (i % 2 == 0) print \"192.0.2.1 - - [10/Oct/2026:13:55:38 +0900] \\\"GET"
    " /search?q=%EF%BC%B5%EF%BC%B3%EF%BC%A2+%EF%BD%B9%EF%BD%B0%EF%BE%8C%EF%BE%9E%EF%BE%99&page=2"
    " HTTP/1.1\\\" 200 512 \\\"-\\\" \\\"Mozilla/5.0\\\"\";"
    " if (i % 4 == 0) print \"192.0.2.1 - - [10/Oct/2026:13:55:39 +0900] \\\"GET /?p=123"
    " HTTP/1.1\\\" 200 512 \\\"-\\\" \\\"Mozilla/5.0\\\"\" } }' | gzip -c > access.log.2.gz";

TEST_F(ConvCli, ReportsTheSearchWordsOfACompressedLogAlikeForEveryJobs) {
    ASSERT_EQ(Shell(kMakeLog), 0);
    const std::string report = "40000\tケーブル\n10000\tusb ケーブル\n";
    for (const char* jobs : {"-j 1", "-j 3", ""}) {
        const Outcome got = Run(std::string("--keywords ") + jobs + " access.log.2.gz");
        EXPECT_EQ(got.status, 0) << jobs << ": " << got.err;
        EXPECT_EQ(got.out, report) << jobs;
    }
    EXPECT_FALSE(Exists("access.log.2.txt"));
    EXPECT_EQ(Run("-k --keywords-from=referrers -", "", "< access.log.2.gz > .stdout").out,
              "20000\tusb\n");
    EXPECT_EQ(Run("--keywords=words --top 1 -e access.log.2.gz").out,
              "50000\t\xA5\xB1\xA1\xBC\xA5\xD6\xA5\xEB\n");
    EXPECT_EQ(Run("-k --keyword-names=page,p access.log.2.gz").out, "");
}

TEST_F(ConvCli, KeywordOptionsAreCheckedAsTheyAreGiven) {
    Write("log", "GET /?q=x HTTP/1.1\n");
    const struct {
        const char* arguments;
        const char* error;
    } cases[] = {
        {"--top 5 log", "--top is for --keywords"},
        {"-k --top=-1 log", "--top wants a number, 0 for all, not '-1'"},
        {"--keywords=all log", "--keywords wants phrases or words, not 'all'"},
        {"-k --keywords-from=search log", "--keywords-from wants requests, referrers or all"},
        {"-k --keyword-names=q,,s log", "--keyword-names wants names separated by commas"},
        {"-k -o out log", "--keywords writes its report to standard output, not to -o"},
        {"-k=words log", "-k takes no value: use --keywords=phrases or --keywords=words"},
        {"-qk=words log", "-k takes no value"},
        {"-s= log", "-s takes no value"},
    };
    for (const auto& c : cases) {
        const Outcome got = Run(c.arguments);
        EXPECT_EQ(got.status, 2) << c.arguments;
        EXPECT_NE(got.err.find(c.error), std::string::npos) << c.arguments << ": " << got.err;
    }
    // The reading options read values as a conversion reads them.
    Write("raw", "GET /?q=\\xe3\\x82\\xb1&s=%u30B1 HTTP/1.1\n");
    EXPECT_EQ(Run("-k raw").out, "1\t%u30b1\n1\t\\xe3\\x82\\xb1\n");
    EXPECT_EQ(Run("-k -x -u raw").out, "2\tケ\n");
    // -2 undoes a proxy's doubled escapes, once: "%2525" is an escaped "%".
    Write("doubled", "GET /?q=%25E3%2582%25B1&s=100%2541+%252541 HTTP/1.1\n");
    EXPECT_EQ(Run("-k doubled").out, "1\t%e3%82%b1\n1\t100%41 %2541\n");
    EXPECT_EQ(Run("-k -2 doubled").out, "1\t100a %41\n1\tケ\n");

    const Outcome missing = Run("-k log missing");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "1\tx\n");
    EXPECT_NE(missing.err.find("missing"), std::string::npos);
}

}  // namespace
