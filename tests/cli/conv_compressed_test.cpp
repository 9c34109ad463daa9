// The real marovane-conv on compressed logs: each format read by its first bytes, the others
// refused by name, a cut log giving its whole records, bytes after the last stream.
#include <algorithm>
#include <string>

#include "tests/cli/conv_cli_fixture.h"

namespace {

const char kLog[] = "GET /s?q=%E3%81%82+x HTTP/1.1\r\nGET /NULL.printer HTTP/1.0\nlast\n";
const char kConverted[] = "GET /s?q=\x82\xA0 x HTTP/1.1\r\nlast\r\n";

struct Format {
    const char* tool;    // writes standard input compressed to standard output
    const char* suffix;  // what the output's name drops
    const char* name;    // in messages
};

const Format kFormats[] = {
    {"gzip -c", ".gz", "gzip"},
    {"xz -c", ".xz", "xz"},
    {"bzip2 -c", ".bz2", "bzip2"},
    {"zstd -q -c", ".zst", "zstd"},
};

TEST_F(ConvCli, ReadsEachCompressedFormatByItsBytes) {
    Write("plain", kLog);
    const std::string twice = std::string(kConverted) + kConverted;
    for (const Format& f : kFormats) {
        // Two streams, one after the other, as the format's tool concatenates them.
        const std::string log = std::string("access.log.2") + f.suffix;
        ASSERT_EQ(Shell(std::string(f.tool) + " < plain > " + log + " && " + f.tool +
                        " < plain >> " + log + " && cp " + log + " unnamed_log"),
                  0)
            << f.tool;
        const Outcome got = Run(log + " unnamed_log");
        EXPECT_EQ(got.status, 0) << f.tool << ": " << got.err;
        EXPECT_EQ(Read("access.log.2.txt"), twice) << f.tool;
        EXPECT_EQ(Read("unnamed_log.txt"), twice) << f.tool;
        EXPECT_EQ(Run("-", "", "< " + log + " > .stdout").out, twice) << f.tool;
    }
    EXPECT_FALSE(HasTemporaryFiles());
}

TEST_F(ConvCli, RefusesCompressedFormatsItDoesNotReadByName) {
    const struct {
        const char* magic;  // printf's format
        const char* name;
    } unread[] = {{"\\004\\042\\115\\030", "lz4"},
                  {"LZIP\\001", "lzip"},
                  {"\\211LZO\\000\\015\\012\\032\\012", "lzop"},
                  {"\\037\\235", "compress"}};
    for (const auto& u : unread) {
        ASSERT_EQ(Shell(std::string("printf '") + u.magic + "rest of it\\n' > packed"), 0);
        const Outcome got = Run("packed");
        EXPECT_EQ(got.status, 1) << u.name;
        EXPECT_EQ(got.err, std::string("marovane-conv: packed: compressed with ") + u.name +
                               ", which is not read\n");
        EXPECT_FALSE(Exists("packed.txt")) << u.name;
    }
}

// A compressed log cut short (a disk that filled while logrotate compressed it) gives every
// whole record decoded before the cut, to a file as to standard output, and status 1.
TEST_F(ConvCli, WritesTheWholeRecordsBeforeACut) {
    std::string log;
    for (int k = 0; k < 10000; ++k)
        log += "GET /page/" + std::to_string(k * 7919 % 10007) + "?q=%E3%81%82 HTTP/1.1\n";
    Write("plain", log);
    ASSERT_EQ(Run("-o whole.txt plain").status, 0);
    const std::string whole = Read("whole.txt");
    for (const Format& f : kFormats) {
        // bzip2 decodes whole blocks only: small ones, so that some come before the cut.
        const std::string tool =
            std::string(f.tool) + (f.name == std::string("bzip2") ? " -1" : "");
        ASSERT_EQ(Shell(tool + " < plain > full && head -c $(($(wc -c < full) / 2)) full > cut"),
                  0);
        const Outcome toFile = Run("-o cut.txt cut");
        const Outcome toStandardOutput = Run("-", "", "< cut > .stdout");
        for (const std::string& part : {Read("cut.txt"), toStandardOutput.out}) {
            EXPECT_GT(part.size(), 0u) << f.name;
            EXPECT_LT(part.size(), whole.size()) << f.name;
            EXPECT_EQ(whole.compare(0, part.size(), part), 0) << f.name;
            EXPECT_EQ(part.substr(part.size() - 2), "\r\n") << f.name;  // whole records only
        }
        EXPECT_EQ(toFile.status, 1) << f.name;
        EXPECT_EQ(toStandardOutput.status, 1) << f.name;
        const std::string records = std::to_string(
            std::count(toStandardOutput.out.begin(), toStandardOutput.out.end(), '\n'));
        EXPECT_EQ(toFile.err, std::string("marovane-conv: cut: the ") + f.name +
                                  " data is truncated: " + records +
                                  " records before the cut were written\n");
    }
    EXPECT_FALSE(HasTemporaryFiles());
}

TEST_F(ConvCli, IgnoresBytesAfterTheLastStreamWithAWarning) {
    Write("plain", kLog);
    const struct {
        const char* tool;
        const char* after;  // printf's format
    } cases[] = {{"gzip -c", "\\000\\000\\000\\000"},
                 {"gzip -c", "junk after it"},
                 {"bzip2 -c", "junk after it"}};
    for (const auto& c : cases) {
        ASSERT_EQ(
            Shell(std::string(c.tool) + " < plain > padded && printf '" + c.after + "' >> padded"),
            0);
        const Outcome got = Run("padded");
        EXPECT_EQ(got.status, 0) << c.tool << " " << c.after;
        EXPECT_EQ(got.err, "marovane-conv: padded: warning: trailing garbage ignored\n");
        EXPECT_EQ(Read("padded.txt"), kConverted);
        EXPECT_EQ(Run("-q padded").err, "");
    }
}

TEST_F(ConvCli, FailsOnCorruptCompressedData) {
    const struct {
        const char* bytes;  // printf's format
        const char* message;
    } cases[] = {
        {"\\037\\213xx", "marovane-conv: bad: the gzip data is corrupt\n"},
        {"\\375\\067\\172\\130\\132\\000xxxxxxxxxxxxxx",
         "marovane-conv: bad: the xz data is corrupt\n"},
        {"\\050\\265\\057\\375xxxxxxxxxxxxxx", "marovane-conv: bad: the zstd data is corrupt\n"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Shell(std::string("printf '") + c.bytes + "' > bad"), 0);
        const Outcome got = Run("bad");
        EXPECT_EQ(got.status, 1) << c.message;
        EXPECT_EQ(got.err, c.message);
        EXPECT_FALSE(Exists("bad.txt"));
    }
}

}  // namespace
