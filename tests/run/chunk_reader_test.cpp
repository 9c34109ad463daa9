#include "run/chunk_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kSmallChunk = 64;  // the least a buffer holds
constexpr char kFailure[] = "(a read that fails)";
const unsigned char kNoHead[1] = {0};  // no bytes were read ahead to tell the log's kind

// A log that comes in the pieces given, each piece one read at most; kFailure fails that read.
// From an empty pipe the input is paused after every piece, as a log written slowly is; from
// /dev/null, which always has something to read, it never is.
class PiecesSource : public LogSource {
  public:
    PiecesSource(int fd, std::vector<std::string> pieces)
        : LogSource(fd, LogFormat::kPlain, kNoHead, 0), pieces_(std::move(pieces)) {}

    ssize_t Read(unsigned char* buffer, size_t n) override {
        if (next_ == pieces_.size()) return 0;
        std::string& piece = pieces_[next_];
        if (piece == kFailure) return Fail({EIO, nullptr, false});
        const size_t taken = std::min(n, piece.size());
        std::memcpy(buffer, piece.data(), taken);
        piece.erase(0, taken);
        if (piece.empty()) ++next_;
        return static_cast<ssize_t>(taken);
    }

  private:
    std::vector<std::string> pieces_;
    size_t next_ = 0;
};

struct Chunks {
    std::vector<std::string> texts;
    std::vector<bool> paused;
    ChunkReader::Step last;
};

// Reads the pieces to their end (or failure) in chunks of chunkBytes.
Chunks ReadChunks(const std::vector<std::string>& pieces, bool paused, size_t chunkBytes) {
    int pipeEnds[2] = {-1, -1};
    int fd = -1;
    if (paused) {
        EXPECT_EQ(pipe(pipeEnds), 0);
        fd = pipeEnds[0];
    } else {
        fd = open("/dev/null", O_RDONLY);
    }
    PiecesSource source(fd, pieces);
    ChunkReader reader(source, chunkBytes);
    Chunks chunks;
    Chunk chunk;
    while ((chunks.last = reader.Next(&chunk)) == ChunkReader::Step::kChunk) {
        chunks.texts.emplace_back(reinterpret_cast<const char*>(chunk.in.Data()),
                                  chunk.in.Length());
        chunks.paused.push_back(chunk.inputPaused);
    }
    if (chunks.last == ChunkReader::Step::kFailed) {
        EXPECT_EQ(source.Error().errnum, EIO);
    }
    close(fd);
    if (paused) close(pipeEnds[1]);
    return chunks;
}

std::string Lines(int count, const char* form) {
    std::string text;
    for (int k = 0; k < count; ++k) {
        char line[32];
        std::snprintf(line, sizeof line, form, k);
        text += line;
    }
    return text;
}

TEST(ChunkReader, CutsTheTextIntoWholeLines) {
    const std::string lines = Lines(13, "line-%03d\n");  // 9 bytes a line
    const std::string longLine = std::string(200, 'u') + "\n";
    const std::string dripped(300, 'd');
    const struct {
        const char* name;
        std::vector<std::string> pieces;
        bool paused;
        std::vector<std::string> chunks;
        ChunkReader::Step last;
    } cases[] = {
        {"lines across the chunks' ends",
         {lines},
         false,
         {lines.substr(0, 63), lines.substr(63)},
         ChunkReader::Step::kEnd},
        {"a line longer than the chunk",
         {"short\n" + longLine + "tail\n"},
         false,
         {"short\n", longLine + "tail\n"},
         ChunkReader::Step::kEnd},
        {"a last line without its line end", {"a\nb"}, false, {"a\nb"}, ChunkReader::Step::kEnd},
        {"no log at all", {}, false, {}, ChunkReader::Step::kEnd},
        {"the lines that came before each pause",
         {"GET /a\nGET", " /b\n", "GET /c"},
         true,
         {"GET /a\n", "GET /b\n", "GET /c"},
         ChunkReader::Step::kEnd},
        {"a long line that comes in small pieces",
         {dripped.substr(0, 100), dripped.substr(100, 100), dripped.substr(200), "\n", "next\n"},
         true,
         {dripped + "\n", "next\n"},
         ChunkReader::Step::kEnd},
        {"a failure after whole lines",
         {"a\nb\nc", kFailure},
         false,
         {"a\nb\n"},
         ChunkReader::Step::kFailed},
        {"a failure within the first line",
         {"abc", kFailure},
         false,
         {},
         ChunkReader::Step::kFailed},
    };
    for (const auto& c : cases) {
        const Chunks got = ReadChunks(c.pieces, c.paused, kSmallChunk);
        EXPECT_EQ(got.texts, c.chunks) << c.name;
        EXPECT_EQ(got.last, c.last) << c.name;
        // From a paused input, each chunk that ends with a line end was handed on at a pause;
        // the last line without one, at the log's end.
        for (size_t k = 0; k < got.texts.size(); ++k)
            EXPECT_EQ(got.paused[k], c.paused && got.texts[k].back() == '\n') << c.name << k;
    }
}

// Reads the log, cut into two reads at `cut`, with the filter's marks, and checks each chunk's
// marks against a search of its text. Returns how many marks it found.
size_t CheckMarksAsRead(const std::string& log, size_t cut, RecordFilter filter, int fd) {
    const std::string where = testing::PrintToString(log.substr(0, 12)) + " cut " +
                              std::to_string(cut) + " filter " +
                              std::to_string(static_cast<int>(filter));
    PiecesSource source(fd, {log.substr(0, cut), log.substr(cut)});
    ChunkReader reader(source, kSmallChunk);
    Chunk chunk;
    size_t found = 0;
    while (reader.Next(&chunk, filter) == ChunkReader::Step::kChunk) {
        const auto* const bytes = reinterpret_cast<const char*>(chunk.in.Data());
        FilterMarks expected;
        EXPECT_TRUE(FindFilterMarks(bytes, chunk.in.Length(), filter, &expected));
        EXPECT_TRUE(chunk.marked) << where;
        EXPECT_EQ(chunk.marks, expected) << where;
        found += chunk.marks.size();
    }
    return found;
}

// The marks found while the text is read must be those a search of the chunk's text finds,
// wherever a read or a chunk cuts a marker (a part carried to the next chunk too), with NULs
// and CR LFs dropped from between its bytes, and when the rare bytes crowd.
TEST(ChunkReader, FindsTheFilterMarksOfEachChunkAsItReadsIt) {
    using namespace std::string_literals;
    const std::string lines =
        "GET /NULL.printer\r\n"
        "SEARCH /\\x90 HTTP/1.1\n"
        "GET /NU\0LL.ida HTTP/1.0\r\n"
        "RLR GET /index.html HTTP/1.1 L\n"
        "GET / HTTP/1.0\rSEARCH /\\x\r\n"
        "GET /favicon.ico GET /NULL.\n"
        "no marker at all, a line long enough to fill most of a chunk by itself\n"
        "last GET /NULL."s;
    const std::string crowded =
        std::string(150, 'L') + "GET /NULL." + std::string(150, 'H') + "/ HTTP/\n" + lines;
    const struct {
        RecordFilter filter;
        size_t markers;
    } filters[] = {{RecordFilter::kDropWorms, 6}, {RecordFilter::kPagesOnly, 3}};
    const int fd = open("/dev/null", O_RDONLY);
    for (const auto& [filter, markers] : filters) {
        // The padding moves the chunks' ends across the lines; the cut, the reads' ends.
        for (size_t pad = 0; pad < kSmallChunk; ++pad) {
            const std::string log = std::string(pad, '.') + lines;
            for (size_t cut = 1; cut < log.size(); ++cut)
                ASSERT_EQ(CheckMarksAsRead(log, cut, filter, fd), markers);
        }
        for (size_t cut = 1; cut < crowded.size(); ++cut)
            ASSERT_EQ(CheckMarksAsRead(crowded, cut, filter, fd), markers + 1);
    }
    close(fd);
}

}  // namespace
