// The window's reading of a log, a record at a time, through the same text reading as the batch
// engine's.
#include "run/record_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/unique_fd.h"
#include "tests/support/temp_folder.h"

namespace {

struct Read {
    RecordStep step;
    std::string record;
};

bool operator==(const Read& a, const Read& b) { return a.step == b.step && a.record == b.record; }
void PrintTo(const Read& read, std::ostream* out) {
    *out << static_cast<int>(read.step) << ":" << testing::PrintToString(read.record);
}

class RecordReaders : public testing::Test {
  protected:
    // Every step of reading the file `bytes`, the records as they stood after it.
    std::vector<Read> ReadSteps(const std::string& bytes) {
        const UniqueFd fd(OpenFile(bytes));
        SourceError error;
        const std::unique_ptr<LogSource> source = OpenLogSource(fd.Get(), &error);
        EXPECT_TRUE(source);
        if (!source) return {};
        RecordReader reader(*source);
        std::vector<Read> steps;
        ByteBuffer record;
        for (RecordStep step = RecordStep::kPartial;
             step == RecordStep::kPartial || step == RecordStep::kComplete;) {
            step = reader.Next(&record);
            steps.push_back(
                {step, std::string(reinterpret_cast<const char*>(record.Data()), record.Length())});
            if (step == RecordStep::kComplete) record.Clear();
        }
        return steps;
    }
    int OpenFile(const std::string& bytes) {
        return open(folder_.Write("log", bytes).c_str(), O_RDONLY | O_CLOEXEC);
    }
    TempFolder folder_{"marovane-record-reader"};
};

// A CR that ends one block is joined with what the next one starts with, and a line longer than
// a block is handed out a block at a time.
TEST_F(RecordReaders, ReadsALineAcrossBlocksAsOneRecord) {
    const std::string filler(RecordReader::kBlockBytes, 'x');
    const struct {
        std::string tail;
        std::string record;
    } cases[] = {{"\r\nnext", "\n"}, {"\rnext\n", "\rnext\n"}, {"\r", "\r"}, {"\r\x1A", "\r"}};
    for (const auto& c : cases) {
        const std::vector<Read> steps = ReadSteps(filler + c.tail);
        ASSERT_GE(steps.size(), 3u) << testing::PrintToString(c.tail);
        EXPECT_EQ(steps[0].step, RecordStep::kPartial);
        const auto complete = std::find_if(steps.begin(), steps.end(), [](const Read& read) {
            return read.step == RecordStep::kComplete;
        });
        ASSERT_NE(complete, steps.end());
        // Compared as a tail: a whole block would not print.
        EXPECT_EQ(complete->record.size(), filler.size() + c.record.size());
        EXPECT_EQ(complete->record.substr(filler.size() - 1), "x" + c.record)
            << testing::PrintToString(c.tail);
        EXPECT_EQ(steps.back().step, RecordStep::kEndOfLog);
    }
}

TEST_F(RecordReaders, TheLastLineIsARecordWithoutItsLineEnd) {
    EXPECT_EQ(ReadSteps("a\r\nb"), (std::vector<Read>{{RecordStep::kComplete, "a\n"},
                                                      {RecordStep::kPartial, "b"},
                                                      {RecordStep::kComplete, "b"},
                                                      {RecordStep::kEndOfLog, ""}}));
    EXPECT_EQ(ReadSteps(std::string("\0\0", 2)), (std::vector<Read>{{RecordStep::kEndOfLog, ""}}));
}

// The window reads a compressed log as marovane-conv does: every whole record before a cut, then
// the failure.
TEST_F(RecordReaders, ReadsACompressedLogAndItsCut) {
    ASSERT_EQ(std::system(("cd '" + folder_.Path() +
                           "' && printf 'one\\r\\ntwo\\n' | gzip -c > whole.gz && "
                           "head -c 20 whole.gz > cut.gz")
                              .c_str()),
              0);
    const std::string whole = ReadWholeFile(folder_.Path() + "/whole.gz");
    EXPECT_EQ(ReadSteps(whole), (std::vector<Read>{{RecordStep::kComplete, "one\n"},
                                                   {RecordStep::kComplete, "two\n"},
                                                   {RecordStep::kEndOfLog, ""}}));
    const std::vector<Read> cut = ReadSteps(ReadWholeFile(folder_.Path() + "/cut.gz"));
    EXPECT_EQ(cut.back().step, RecordStep::kReadFailed);
}

// A progress report follows what the reader handed out, not how far it read ahead.
TEST_F(RecordReaders, BytesTakenFollowsTheRecordsHandedOut) {
    const UniqueFd fd(OpenFile("one\ntwo\nthree\n"));
    SourceError error;
    const std::unique_ptr<LogSource> source = OpenLogSource(fd.Get(), &error);
    ASSERT_TRUE(source);
    RecordReader reader(*source);
    ByteBuffer record;
    ASSERT_EQ(reader.Next(&record), RecordStep::kComplete);
    EXPECT_EQ(reader.BytesTaken(), 4);
    ASSERT_EQ(reader.Next(&record), RecordStep::kComplete);
    EXPECT_EQ(reader.BytesTaken(), 8);
}

}  // namespace
