#include "app/run/text_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

constexpr size_t kRefillSize = 1 << 16;  // the bytes one refill asks the system for
constexpr size_t kLineReaderStep = 1000;

// Takes the input in steps smaller than a refill, as the record reader does.
std::string ReadAll(TextInput* input) {
    std::string text;
    size_t available = 0;
    while (const char* bytes = input->Peek(&available)) {
        EXPECT_GT(available, 0u);
        const size_t step = std::min(available, kLineReaderStep);
        text.append(bytes, step);
        input->Consume(step);
    }
    return text;
}

class TextInputs : public testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(folder_.Path().empty()); }

    std::string PathOf(const char* name) const { return folder_.Path() + "/" + name; }
    std::string WriteFile(const char* name, const std::string& bytes) const {
        return folder_.Write(name, bytes);
    }

    std::string ReadText(const std::string& bytes) const {
        TextInput input;
        EXPECT_TRUE(input.Open(WriteFile("in.txt", bytes).c_str()));
        return ReadAll(&input);
    }

    TempFolder folder_{"marovane-text-input"};
};

TEST_F(TextInputs, InputDropsCrBeforeLfOnlyAndControlZOnlyAsTheLastByte) {
    const struct {
        std::string file;
        std::string text;
    } cases[] = {
        {"", ""},
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\n\r", "a\rb\n\r"},  // a lone CR and a CR ending the file stay
        {"a\r\r\nb", "a\r\nb"},
        {"\r\n\r\n", "\n\n"},
        {"ab\x1A\r\ncd\r\n", "ab\x1A\ncd\n"},  // 0x1A inside the text is data
        {"\x1A", ""},                          // as the last byte it is the end mark
        {"a\r\x1A", "a\r"},
        {"a\n\x1A\x1A", "a\n\x1A"},
        {"\x1A\r\n", "\x1A\n"},
        {std::string("a\0b\r\n\0", 6), "ab\n"},  // NULs are dropped
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadText(c.file), c.text) << testing::PrintToString(c.file);
}

TEST_F(TextInputs, InputJoinsACrEndingOneRefillWithTheNext) {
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
        {"\x1A\x1A", "\x1A"},
    };
    for (const auto& c : cases) {
        const std::string path = WriteFile("big.txt", filler + c.tail);
        TextInput input;
        ASSERT_TRUE(input.Open(path.c_str()));
        const int64_t size = static_cast<int64_t>(filler.size() + c.tail.size());
        EXPECT_EQ(input.Size(), size);
        EXPECT_EQ(ReadAll(&input), filler + c.text) << testing::PrintToString(c.tail);
        EXPECT_EQ(input.BytesRead(), size);
        EXPECT_FALSE(input.Failed());
    }
}

// Each write to the pipe arrives as one read, so the test decides where reads end.
TEST_F(TextInputs, InputFromAPipeHoldsACrOrControlZUntilTheNextRead) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    TextInput input;
    ASSERT_TRUE(input.Open(("/dev/fd/" + std::to_string(ends[0])).c_str()));
    close(ends[0]);
    EXPECT_EQ(input.Size(), -1);

    const struct {
        std::string written;
        std::string offered;
    } reads[] = {{"a\r", "a"},
                 {"\nb\r", "\nb"},
                 {"c\x1A", "\rc"},
                 {"d\x1A",
                  "\x1A"
                  "d"}};
    for (const auto& read : reads) {
        ASSERT_EQ(write(ends[1], read.written.data(), read.written.size()),
                  static_cast<ssize_t>(read.written.size()));
        size_t available = 0;
        const char* bytes = input.Peek(&available);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::string(bytes, available), read.offered);
        input.Consume(available);
    }
    close(ends[1]);
    size_t available = 0;
    EXPECT_EQ(input.Peek(&available), nullptr);  // the last 0x1A was the end mark
    EXPECT_EQ(input.BytesRead(), 9);
}

TEST_F(TextInputs, OpenAndReadFailuresCarryTheirErrno) {
    const std::string missing = PathOf("missing.txt");
    TextInput input;
    errno = 0;
    EXPECT_FALSE(input.Open(missing.c_str()));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(input.IsOpen());

    ASSERT_TRUE(input.Open(folder_.Path().c_str()));  // a folder opens but cannot be read
    size_t available = 0;
    EXPECT_EQ(input.Peek(&available), nullptr);
    EXPECT_TRUE(input.Failed());
    EXPECT_EQ(input.Error(), EISDIR);
}

// A progress report follows what the reader took, not how far the refill read ahead.
TEST_F(TextInputs, BytesReadCountsWhatTheReaderTook) {
    const std::string path = WriteFile("small.txt", "one\r\ntwo\nthree\n");
    TextInput input;
    ASSERT_TRUE(input.Open(path.c_str()));
    size_t available = 0;
    ASSERT_NE(input.Peek(&available), nullptr);
    // The whole file waits in the buffer and nothing is taken yet (but for its dropped CR).
    EXPECT_LE(input.BytesRead(), 1);
    input.Consume(4);  // "one\n"
    EXPECT_EQ(input.BytesRead(), 5);
    input.Consume(available - 4);
    EXPECT_EQ(input.BytesRead(), input.Size());
}

}  // namespace
