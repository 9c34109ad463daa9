/*
 * Tests TextInput and TextOutput against real files, pipes and redirected standard descriptors,
 * each test in a fresh temporary folder. Input is read only through Peek and Consume, in steps
 * small enough that one refill takes many rounds. The expected text is the file with each CR LF
 * turned into LF and everything from Ctrl+Z on left out. Output is compared with WithCrLf, so each
 * LF written must come out as CR LF. Failures are checked through return values, Failed, Error and
 * errno.
 */
#include "platform/system/text_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Used to put a CR on the last byte of a refill and to make the output test span more than three
// buffer fills.
constexpr size_t kRefillSize = 1 << 16;  // the bytes one refill asks the system for
// With 65536 bytes on offer, ReadAll needs 66 Peek/Consume rounds (65 of 1000 and one of 536), so
// a Peek must resume partway through what it offered before.
constexpr size_t kLineReaderStep = 1000;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes the input in steps smaller than a refill, as a line reader does.
std::string ReadAll(TextInput* input) {
    std::string text;
    size_t available = 0;
    // Peek returns null once the input is done, whether at the end, at Ctrl+Z or on failure; a
    // non-null pointer offering zero bytes fails the test.
    while (const char* bytes = input->Peek(&available)) {
        EXPECT_GT(available, 0u);
        const size_t step = std::min(available, kLineReaderStep);
        text.append(bytes, step);
        input->Consume(step);
    }
    return text;
}

// The output's rule spelled out byte by byte.
std::string WithCrLf(const std::string& text) {
    // A CR already present is not looked at, so "a\r\n" becomes "a\r\r\n": the output turns only
    // LF into CR LF.
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Points a standard descriptor at a file for the life of the object.
class RedirectedFd {
  public:
    // The descriptor is duplicated before dup2 replaces it, so the destructor can put the original
    // back; the opened file's own descriptor is kept only so it can be closed.
    RedirectedFd(int fd, const std::string& path, int flags)
        : fd_(fd), saved_(dup(fd)), file_(open(path.c_str(), flags, 0666)) {
        dup2(file_, fd_);
    }
    ~RedirectedFd() {
        dup2(saved_, fd_);
        close(saved_);
        close(file_);
    }

  private:
    int fd_;
    int saved_;
    int file_;
};

// F_GETFD returns -1 for a descriptor that is not open.
bool IsOpenFd(int fd) { return fcntl(fd, F_GETFD) != -1; }

class TextStreams : public testing::Test {
  protected:
    // mkdtemp fills in the XXXXXX in place, so afterwards pattern holds the created folder's name.
    void SetUp() override {
        std::string pattern = testing::TempDir() + "marovane-text-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // Removes the folder with every file the test wrote in it.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string PathOf(const char* name) const { return dir_ + "/" + name; }

    // The temporary stream is flushed and closed at the end of its statement, so the file is
    // complete before its path is returned.
    std::string WriteFile(const char* name, const std::string& bytes) const {
        const std::string path = PathOf(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Each call rewrites in.txt, replacing the previous case's file.
    std::string ReadText(const std::string& bytes) const {
        TextInput input;
        EXPECT_TRUE(input.Open(WriteFile("in.txt", bytes).c_str()));
        return ReadAll(&input);
    }

    std::string dir_;
};

TEST_F(TextStreams, InputDropsCrBeforeLfOnlyAndEndsAtControlZ) {
    // Only a CR right before an LF goes, so "\r\r\n" keeps its first CR; NUL bytes pass through as
    // text.
    const struct {
        std::string file;
        std::string text;
    } cases[] = {
        {"", ""},
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\n\r", "a\rb\n\r"},  // a lone CR and a CR ending the file stay
        {"a\r\r\nb", "a\r\nb"},
        {"\r\n\r\n", "\n\n"},
        {"ab\x1A\r\ncd\r\n", "ab"},  // nothing after the mark is read
        {"\x1A", ""},
        {"a\r\x1A", "a\r"},
        {std::string("a\0b\r\n\0", 6), std::string("a\0b\n\0", 5)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadText(c.file), c.text) << testing::PrintToString(c.file);
}

TEST_F(TextStreams, InputJoinsACrEndingOneRefillWithTheNext) {
    // 65535 filler bytes put the first byte of each tail at offset 65535, the last byte of a
    // 65536-byte refill, so whether the CR joins an LF is decided only by the next refill.
    const std::string filler(kRefillSize - 1, 'x');  // the CR is the refill's last byte
    const struct {
        std::string tail;
        std::string text;
    } cases[] = {
        {"\r\nnext\r\n", "\nnext\n"},
        {"\rnext", "\rnext"},
        {"\r\r\n", "\r\n"},
        {"\r", "\r"},
        {"\r\x1A", "\r"},
    };
    for (const auto& c : cases) {
        const std::string path = WriteFile("big.txt", filler + c.tail);
        TextInput input;
        ASSERT_TRUE(input.Open(path.c_str()));
        // Size and BytesRead count raw file bytes: dropped CRs and even the closing Ctrl+Z count,
        // so the last case gives 65535 + 2.
        const int64_t size = static_cast<int64_t>(filler.size() + c.tail.size());
        EXPECT_EQ(input.Size(), size);
        EXPECT_EQ(ReadAll(&input), filler + c.text) << testing::PrintToString(c.tail);
        EXPECT_EQ(input.BytesRead(), size);
        EXPECT_FALSE(input.Failed());
    }
}

// Each write to the pipe arrives as one read, so the test decides where reads end.
TEST_F(TextStreams, InputFromAPipeHoldsACrUntilTheNextReadAndStopsAtControlZ) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    TextInput input;
    // Opening the /dev/fd path gives the input a descriptor of its own on the same pipe, so the
    // original read end can be closed at once.
    ASSERT_TRUE(input.Open(("/dev/fd/" + std::to_string(ends[0])).c_str()));
    close(ends[0]);
    EXPECT_EQ(input.Size(), -1);

    // A CR ending a read is held back: "a\r" offers "a"; next, "\nb\r" joins the held CR with its
    // LF and holds the new CR; "c\x1A" gives the held CR back before "c" and stops at the mark.
    const struct {
        std::string written;
        std::string offered;
    } reads[] = {{"a\r", "a"}, {"\nb\r", "\nb"}, {"c\x1A", "\rc"}};
    for (const auto& read : reads) {
        ASSERT_EQ(write(ends[1], read.written.data(), read.written.size()),
                  static_cast<ssize_t>(read.written.size()));
        size_t available = 0;
        const char* bytes = input.Peek(&available);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::string(bytes, available), read.offered);
        input.Consume(available);
    }
    ASSERT_EQ(write(ends[1], "after\r\n", 7), 7);
    close(ends[1]);
    size_t available = 0;
    EXPECT_EQ(input.Peek(&available), nullptr);
    // 2 + 3 + 2 bytes from the three writes, the Ctrl+Z included.
    EXPECT_EQ(input.BytesRead(), 7);  // the bytes after the mark stay in the pipe
}

TEST_F(TextStreams, OutputWritesEveryLfAsCrLfAcrossBufferFills) {
    std::string text;
    for (int line = 0; text.size() < 3 * kRefillSize; ++line)
        text += "line " + std::to_string(line) + (line % 7 == 0 ? "\r\n" : "\n");
    text += "\n\nlast";

    const std::string path = PathOf("out.txt");
    TextOutput output;
    ASSERT_TRUE(output.Create(path.c_str()));
    // The sizes repeat in turn, so some writes fill the buffer a byte at a time and others are
    // larger than a whole refill in one call.
    const size_t pieces[] = {1, 2, 5000, kRefillSize, kRefillSize + 3};
    size_t at = 0;
    for (size_t i = 0; at < text.size(); ++i) {
        const size_t n = std::min(pieces[i % std::size(pieces)], text.size() - at);
        ASSERT_TRUE(output.Write(text.data() + at, n));
        at += n;
    }
    ASSERT_TRUE(output.Close());
    EXPECT_EQ(ReadFile(path), WithCrLf(text));
}

// Create truncates: the old, longer contents must not show past the new bytes.
TEST_F(TextStreams, OutputEmptiesAnExistingFile) {
    const std::string path = WriteFile("out.txt", "old contents, longer than the new\n");
    TextOutput output;
    ASSERT_TRUE(output.Create(path.c_str()));
    ASSERT_TRUE(output.Write("new\n", 4));
    ASSERT_TRUE(output.Close());
    EXPECT_EQ(ReadFile(path), "new\r\n");
}

// Writes to /dev/full fail with ENOSPC; a buffered Write still succeeds, the failure shows at
// Flush or Close, and later calls keep failing.
TEST_F(TextStreams, OutputReportsAFullDisk) {
    TextOutput flushed;
    ASSERT_TRUE(flushed.Create("/dev/full"));
    EXPECT_TRUE(flushed.Write("x\n", 2));  // only buffered
    EXPECT_FALSE(flushed.Flush());
    EXPECT_EQ(flushed.Error(), ENOSPC);
    EXPECT_FALSE(flushed.Write("y\n", 2));
    EXPECT_FALSE(flushed.Close());

    TextOutput closed;
    ASSERT_TRUE(closed.Create("/dev/full"));
    EXPECT_TRUE(closed.Write("x\n", 2));
    EXPECT_FALSE(closed.Close());
    EXPECT_EQ(closed.Error(), ENOSPC);

    TextOutput overflowing;
    ASSERT_TRUE(overflowing.Create("/dev/full"));
    // One byte more than a refill cannot stay buffered, so this Write fails in the call itself.
    const std::string big(kRefillSize + 1, 'x');
    EXPECT_FALSE(overflowing.Write(big.data(), big.size()));
    EXPECT_EQ(overflowing.Error(), ENOSPC);
}

TEST_F(TextStreams, OpenAndReadFailuresCarryTheirErrno) {
    const std::string missing = PathOf("missing.txt");
    TextInput input;
    errno = 0;
    EXPECT_FALSE(input.Open(missing.c_str()));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(input.IsOpen());

    TextOutput output;
    errno = 0;
    EXPECT_FALSE(output.Create(PathOf("no-such-folder/out.txt").c_str()));
    EXPECT_EQ(errno, ENOENT);

    // Opening the folder succeeds; the first Peek fails, sets Failed and stores EISDIR in Error.
    ASSERT_TRUE(input.Open(dir_.c_str()));  // a folder opens but cannot be read
    size_t available = 0;
    EXPECT_EQ(input.Peek(&available), nullptr);
    EXPECT_TRUE(input.Failed());
    EXPECT_EQ(input.Error(), EISDIR);
}

TEST_F(TextStreams, StandardStreamsStayOpenAfterClose) {
    const std::string in = WriteFile("stdin.txt", "a\r\n");
    const std::string out = PathOf("stdout.txt");
    std::string read;
    bool written = false;
    bool stillOpen = false;
    // Flushes output already buffered for the real stdout, so none of it lands in stdout.txt.
    fflush(stdout);
    {
        const RedirectedFd redirectedIn(STDIN_FILENO, in, O_RDONLY);
        const RedirectedFd redirectedOut(STDOUT_FILENO, out, O_WRONLY | O_CREAT | O_TRUNC);
        TextInput input;
        input.OpenStandardInput();
        read = ReadAll(&input);
        input.Close();
        TextOutput output;
        output.OpenStandardOutput();
        written = output.Write("b\n", 2) && output.Close();
        stillOpen = IsOpenFd(STDIN_FILENO) && IsOpenFd(STDOUT_FILENO);
    }
    EXPECT_EQ(read, "a\n");
    EXPECT_TRUE(written);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(ReadFile(out), "b\r\n");
}

// ReadBinaryFile returns 0 or an errno and keeps CR, Ctrl+Z and NUL bytes as they are; a buffer of
// 3 takes just the first three bytes and still returns 0.
TEST_F(TextStreams, ReadBinaryFileTakesBytesUntranslated) {
    const std::string bytes("a\r\n\x1A\0z", 6);
    const std::string path = WriteFile("data.bin", bytes);
    unsigned char buffer[16];
    size_t got = 0;
    EXPECT_EQ(ReadBinaryFile(path.c_str(), buffer, sizeof buffer, &got), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), got), bytes);

    EXPECT_EQ(ReadBinaryFile(path.c_str(), buffer, 3, &got), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), got), "a\r\n");

    EXPECT_EQ(ReadBinaryFile(PathOf("missing.bin").c_str(), buffer, sizeof buffer, &got), ENOENT);
    EXPECT_EQ(got, 0u);
}

}  // namespace
