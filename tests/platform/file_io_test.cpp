/*
 * Tests FileOutput and ReadBinaryFile against real files in a temporary folder made per test.
 * Output written in uneven pieces must reach the file byte for byte, and Create truncates what was
 * there. A write that only fills the buffer succeeds, so a full disk shows up on Flush, on Close,
 * or on a write too large for the buffer, and later writes then fail. ReadBinaryFile returns 0 or
 * an errno and reports how many bytes it stored, at most the buffer's size.
 */
#include "platform/system/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

// The tests size their data around it: three buffers of text, and pieces of kBufferSize and
// kBufferSize + 3, so writes cross buffer boundaries.
constexpr size_t kBufferSize = 1 << 16;  // what the output buffers

class FileIo : public testing::Test {
  protected:
    // Stops each test early if the temporary folder could not be made, since every path is built
    // from it.
    void SetUp() override { ASSERT_FALSE(folder_.Path().empty()); }

    // Only names a file in the folder; nothing is created.
    std::string PathOf(const char* name) const { return folder_.Path() + "/" + name; }
    std::string WriteFile(const char* name, const std::string& bytes) const {
        return folder_.Write(name, bytes);
    }

    TempFolder folder_{"marovane-file-io"};
};

TEST_F(FileIo, OutputWritesTheBytesAsTheyAreAcrossBufferFills) {
    std::string text;
    for (int line = 0; text.size() < 3 * kBufferSize; ++line)
        text += "line " + std::to_string(line) + (line % 7 == 0 ? "\r\n" : "\n");
    // Empty lines and no final newline make the tail and the last partial buffer part of the
    // check.
    text += "\n\nlast";

    const std::string path = PathOf("out.txt");
    FileOutput output;
    ASSERT_TRUE(output.Create(path.c_str()));
    // Cycled sizes: 1, 2 and 5000 fill the buffer bit by bit, while kBufferSize and kBufferSize +
    // 3 each reach or pass a whole buffer in one call.
    const size_t pieces[] = {1, 2, 5000, kBufferSize, kBufferSize + 3};
    size_t at = 0;
    for (size_t i = 0; at < text.size(); ++i) {
        // The last piece is cut to what remains: with 10 bytes left and a piece of 5000, n is 10.
        const size_t n = std::min(pieces[i % std::size(pieces)], text.size() - at);
        ASSERT_TRUE(output.Write(text.data() + at, n));
        at += n;
    }
    ASSERT_TRUE(output.Close());
    EXPECT_EQ(ReadWholeFile(path), text);
}

TEST_F(FileIo, OutputEmptiesAnExistingFile) {
    // The old contents are longer than "new\n", so leftover bytes would show if Create kept them.
    const std::string path = WriteFile("out.txt", "old contents, longer than the new\n");
    FileOutput output;
    ASSERT_TRUE(output.Create(path.c_str()));
    ASSERT_TRUE(output.Write("new\n", 4));
    ASSERT_TRUE(output.Close());
    EXPECT_EQ(ReadWholeFile(path), "new\n");
}

TEST_F(FileIo, OutputReportsAFullDisk) {
    FileOutput flushed;
    // /dev/full opens normally but fails every write with ENOSPC, so the error appears only when
    // bytes actually reach it.
    ASSERT_TRUE(flushed.Create("/dev/full"));
    EXPECT_TRUE(flushed.Write("x\n", 2));  // only buffered
    EXPECT_FALSE(flushed.Flush());
    EXPECT_EQ(flushed.Error(), ENOSPC);
    // Once the error is recorded, a write fails even though it would fit in the buffer.
    EXPECT_FALSE(flushed.Write("y\n", 2));
    EXPECT_FALSE(flushed.Close());

    FileOutput closed;
    ASSERT_TRUE(closed.Create("/dev/full"));
    EXPECT_TRUE(closed.Write("x\n", 2));
    EXPECT_FALSE(closed.Close());
    EXPECT_EQ(closed.Error(), ENOSPC);

    FileOutput overflowing;
    ASSERT_TRUE(overflowing.Create("/dev/full"));
    const std::string big(kBufferSize + 1, 'x');
    // One byte more than the buffer holds has to be written out inside Write, so the failure shows
    // there.
    EXPECT_FALSE(overflowing.Write(big.data(), big.size()));
    EXPECT_EQ(overflowing.Error(), ENOSPC);
}

TEST_F(FileIo, CreateFailuresCarryTheirErrno) {
    FileOutput output;
    // Cleared so the check below sees the errno Create left, not an older one.
    errno = 0;
    EXPECT_FALSE(output.Create(PathOf("no-such-folder/out.txt").c_str()));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(output.IsOpen());
}

TEST_F(FileIo, ReadBinaryFileTakesBytesUntranslated) {
    // Built with an explicit length of 6 so the NUL byte stays in the string; CR LF and 0x1A must
    // come back unchanged.
    const std::string bytes("a\r\n\x1A\0z", 6);
    const std::string path = WriteFile("data.bin", bytes);
    unsigned char buffer[16];
    size_t got = 0;
    EXPECT_EQ(ReadBinaryFile(path.c_str(), buffer, sizeof buffer, &got), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), got), bytes);

    // A buffer of 3 is a limit, not an error: it returns 0 with the first three bytes.
    EXPECT_EQ(ReadBinaryFile(path.c_str(), buffer, 3, &got), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), got), "a\r\n");

    // A missing file returns its errno and leaves got at zero.
    EXPECT_EQ(ReadBinaryFile(PathOf("missing.bin").c_str(), buffer, sizeof buffer, &got), ENOENT);
    EXPECT_EQ(got, 0u);
}

}  // namespace
