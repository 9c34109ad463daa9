// The real marovane-conv on compressed logs: each format read by its first bytes (lzma alone by
// its name), the others refused by name, a cut or damaged log giving its whole records, bytes
// after the last stream.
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

// lzma alone has no signature: a log named so is read as lzma, its suffix dropped.
TEST_F(ConvCli, ReadsLzmaByItsName) {
    Write("plain", kLog);
    ASSERT_EQ(Shell("lzma -c < plain > access.log.2.lzma && head -c 20 access.log.2.lzma > "
                    "cut.lzma && cp plain text.lzma && cp access.log.2.lzma junk.lzma && "
                    "echo junk >> junk.lzma"),
              0);
    const Outcome whole = Run("access.log.2.lzma");
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(Read("access.log.2.txt"), kConverted);
    const Outcome junk = Run("junk.lzma");
    EXPECT_EQ(junk.status, 0);
    EXPECT_EQ(junk.err, "marovane-conv: junk.lzma: warning: trailing garbage ignored\n");
    EXPECT_EQ(Read("junk.txt"), kConverted);

    const struct {
        const char* log;
        const char* message;
    } faults[] = {
        {"cut.lzma", "the lzma data is truncated: 0 records before the cut were written"},
        {"text.lzma", "the lzma data is corrupt: 0 records before the fault were written"},
    };
    for (const auto& f : faults) {
        const Outcome got = Run(f.log);
        EXPECT_EQ(got.status, 1) << f.log;
        EXPECT_EQ(got.err, std::string("marovane-conv: ") + f.log + ": " + f.message + "\n");
    }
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

// Bytes after the last stream are ignored with a warning, save xz's own padding: NULs in fours.
TEST_F(ConvCli, IgnoresBytesAfterTheLastStreamWithAWarning) {
    Write("plain", kLog);
    const std::string kWarning = "marovane-conv: padded: warning: trailing garbage ignored\n";
    const struct {
        const char* tool;
        const char* after;  // printf's format
        bool warned;
    } cases[] = {{"gzip -c", "\\000\\000\\000\\000", true},
                 {"gzip -c", "junk after it", true},
                 {"bzip2 -c", "junk after it", true},
                 {"zstd -q -c", "junk after it", true},
                 {"xz -c", "junk after it", true},
                 {"xz -c", "junk", true},
                 {"xz -c", "\\000\\000\\000\\000\\000\\000", true},
                 {"xz -c", "\\000\\000\\000\\000\\000\\000\\000\\000", false}};
    for (const auto& c : cases) {
        ASSERT_EQ(
            Shell(std::string(c.tool) + " < plain > padded && printf '" + c.after + "' >> padded"),
            0);
        const Outcome got = Run("padded");
        EXPECT_EQ(got.status, 0) << c.tool << " " << c.after;
        EXPECT_EQ(got.err, c.warned ? kWarning : "") << c.tool << " " << c.after;
        EXPECT_EQ(Read("padded.txt"), kConverted) << c.tool << " " << c.after;
        EXPECT_EQ(Run("-q padded").err, "");
    }
}

// Damaged data after a whole stream, or from the start: the records before the fault are
// written, to a file as to standard output, and status 1.
TEST_F(ConvCli, WritesTheRecordsBeforeCorruptData) {
    Write("plain", kLog);
    const struct {
        const char* tool;   // writes the stream before the damage; null for none
        const char* bytes;  // printf's format
        const char* name;
    } cases[] = {
        {nullptr, "\\037\\213xx", "gzip"},
        {"gzip -c", "\\037\\213xx", "gzip"},
        {nullptr, "\\375\\067\\172\\130\\132\\000xxxxxxxxxxxxxx", "xz"},
        {"xz -c", "\\375\\067\\172\\130\\132\\000xxxxxxxxxxxxxx", "xz"},
        {"bzip2 -c", "BZh91AY&SYxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "bzip2"},
        {nullptr, "\\050\\265\\057\\375xxxxxxxxxxxxxx", "zstd"},
        {"zstd -q -c", "\\050\\265\\057\\375xxxxxxxxxxxxxx", "zstd"},
    };
    for (const auto& c : cases) {
        const std::string before = c.tool != nullptr ? std::string(c.tool) + " < plain" : "true";
        ASSERT_EQ(Shell(before + " > bad && printf '" + c.bytes + "' >> bad"), 0);
        const std::string records = c.tool != nullptr ? "3" : "0";
        const Outcome toFile = Run("bad");
        const Outcome toStandardOutput = Run("-", "", "< bad > .stdout");
        EXPECT_EQ(toFile.status, 1) << c.bytes;
        EXPECT_EQ(toFile.err, std::string("marovane-conv: bad: the ") + c.name +
                                  " data is corrupt: " + records +
                                  " records before the fault were written\n");
        EXPECT_EQ(toStandardOutput.status, 1) << c.bytes;
        EXPECT_EQ(Read("bad.txt"), c.tool != nullptr ? kConverted : "") << c.bytes;
        EXPECT_EQ(toStandardOutput.out, Read("bad.txt")) << c.bytes;
    }
    EXPECT_FALSE(HasTemporaryFiles());
}

// A log that holds a format's whole signature and no more is that format, cut short; one that
// ends before it, or goes on as text, is text.
TEST_F(ConvCli, TakesALogCutWithinItsSignatureAsTruncated) {
    const struct {
        const char* bytes;  // printf's format
        const char* name;   // null: text
    } cases[] = {
        {"\\037\\213", "gzip"},
        {"\\375\\067\\172\\130\\132\\000", "xz"},
        {"BZh9", "bzip2"},
        {"BZh91AY&S", "bzip2"},
        {"BZh9\\027\\162E", "bzip2"},
        {"\\050\\265\\057\\375", "zstd"},
        {"BZh", nullptr},
        {"BZh9 is text", nullptr},
        {"BZh91AX", nullptr},  // not a block's magic
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Shell(std::string("printf '") + c.bytes + "' > short"), 0);
        const Outcome got = Run("-o - short");
        if (c.name == nullptr) {
            EXPECT_EQ(got.status, 0) << c.bytes;
            EXPECT_EQ(got.out, c.bytes);  // text with no escapes, as it was
            continue;
        }
        EXPECT_EQ(got.status, 1) << c.bytes;
        EXPECT_EQ(got.err, std::string("marovane-conv: short: the ") + c.name +
                               " data is truncated: 0 records before the cut were written\n");
        EXPECT_EQ(got.out, "") << c.bytes;
    }
}

// A zstd frame whose window is over 128 MiB is refused, naming the window and the option that
// reads it; an earlier output is left as it was.
TEST_F(ConvCli, RefusesAZstdWindowOverTheCap) {
    const struct {
        const char* make;  // writes the log to `big`
        const char* window;
        const char* longOption;
    } cases[] = {
        {"printf 'GET /\\n' | zstd -q -c --long=29 > big", "512 MiB", "29"},
        // Hand-made headers: a window between two powers of two, and a single segment whose
        // window is its 200 MiB content.
        {"printf '\\050\\265\\057\\375\\000\\214xxxx' > big", "192 MiB", "28"},
        {"printf '\\050\\265\\057\\375\\240\\000\\000\\200\\014xxxx' > big", "200 MiB", "28"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Shell(std::string(c.make) + " && echo earlier > big.txt"), 0);
        const Outcome got = Run("big");
        EXPECT_EQ(got.status, 1);
        EXPECT_EQ(got.err, std::string("marovane-conv: big: the zstd data needs a window of ") +
                               c.window +
                               ", more than the 128 MiB allowed: decompress it with zstd -d "
                               "--long=" +
                               c.longOption + "\n");
        EXPECT_EQ(Read("big.txt"), "earlier\n");
    }
}

}  // namespace
