// The batch engine against the window's run: the same bytes for every log and every setting,
// and the same bytes for every number of jobs.
#include "run/batch_engine.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "decode/code_table.h"
#include "run/code_table_loader.h"
#include "tests/app/run/run_fixture.h"

namespace {

// A log made by the benchmark's generator: pages, images, search words in all three
// encodings, worms.
std::string GeneratedLog(const char* megabytes, int seed) {
    // Runs the generator with the size in megabytes and the seed, and takes its standard output as
    // the log; if popen fails the log comes back empty.
    const std::string command =
        std::string(MAROVANE_GEN_ACCESS_LOG) + " " + megabytes + " " + std::to_string(seed);
    std::string log;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[1 << 16];
        // Reads in 64 KiB pieces until fread gives 0 and appends exactly n bytes each time, so NUL
        // bytes in the output are kept.
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) log.append(buffer, n);
        pclose(pipe);
    }
    return log;
}

// Where two outputs part, for a short message instead of two whole logs.
std::string FirstDifference(const std::string& a, const std::string& b) {
    // Equal outputs give "none", the value every test expects, so a passing comparison prints
    // nothing.
    if (a == b) return "none";
    // Stops at the first differing byte or at the shorter string's end; for "abc" against "abd"
    // the message reads at byte 2 of 3 and 3, then "c" vs "d", showing at most 40 bytes of each
    // from there.
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return "at byte " + std::to_string(at) + " of " + std::to_string(a.size()) + " and " +
           std::to_string(b.size()) + ": " + testing::PrintToString(a.substr(at, 40)) + " vs " +
           testing::PrintToString(b.substr(at, 40));
}

// A log held in memory that fails with EIO once `failAt` of its bytes are read. Its file
// descriptor says what kind of log it is: a regular file is read ahead, a pipe is not.
class FailingLog : public LogSource {
  public:
    // end_ clamps failAt to the log's size, so a failAt of npos or beyond the end serves the whole
    // log and never fails.
    FailingLog(int fd, std::string bytes, size_t failAt)
        : LogSource(fd, LogFormat::kPlain, kNoHead, 0),
          bytes_(std::move(bytes)),
          end_(std::min(failAt, bytes_.size())) {}

    ssize_t Read(unsigned char* buffer, size_t n) override {
        // Fails only when every byte before end_ has been handed out and the cut lies inside the
        // log; when end_ equals the size, the next branch returns 0 as the end of the log.
        if (at_ == end_ && end_ < bytes_.size()) return Fail(SourceError{EIO});
        // take is 0 once at_ reaches end_, and otherwise at most the caller's n bytes.
        const size_t take = std::min(n, end_ - at_);
        std::memcpy(buffer, bytes_.data() + at_, take);
        at_ += take;
        return static_cast<ssize_t>(take);
    }

  private:
    static constexpr unsigned char kNoHead[1] = {0};
    std::string bytes_;
    size_t end_;
    size_t at_ = 0;
};

class BatchEngine : public RunFixture {
  protected:
    // Converts the log with the batch engine and the form's settings, as marovane-conv does.
    std::string BatchConvert(const std::string& bytes, unsigned jobs, int64_t* records = nullptr) {
        // The table is loaded afresh for each conversion; EXPECT_EQ rather than ASSERT_EQ lets the
        // call go on and report its output even when loading fails.
        auto table = std::make_unique<CodeTable>();
        TableLoadDetails details;
        EXPECT_EQ(LoadCodeTable(MAROVANE_SOURCE_DATA_DIR "/CodeTable.txt", table.get(), &details),
                  TableLoad::kLoaded);
        // The log goes through a real file so that OpenLogSource gets a regular file's descriptor.
        const std::string logPath = WriteFile("batch_log", bytes);
        const std::string outPath = WriteFile("batch_out", "");
        const int in = open(logPath.c_str(), O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_TRUNC);
        SourceError error;
        // A null source skips RunBatch and leaves a default-constructed outcome.
        std::unique_ptr<LogSource> source = OpenLogSource(in, &error);
        const BatchOutcome outcome =
            source ? RunBatch(*source, out, settings_.records, *table, BatchShape{jobs}, nullptr)
                   : BatchOutcome{};
        // Both descriptors are closed before the output file is read back by the name WriteFile
        // was given.
        close(in);
        close(out);
        EXPECT_EQ(outcome.failure, BatchOutcome::Failure::kNone);
        if (records != nullptr) *records = outcome.records;
        return ReadFile("batch_out");
    }
};

// Each log is converted under 3 encodings, 2 filters and both kana settings, by the window's run
// and by the batch engine with 2 jobs, and bytes and record counts must agree.
TEST_F(BatchEngine, WritesWhatTheWindowWritesForEveryLogAndSetting) {
    std::vector<std::pair<std::string, std::string>> logs = {
        {"generated, seed 1", GeneratedLog("0.2", 1)},
        {"generated, seed 2", GeneratedLog("0.2", 2)},
        {"empty", ""},
        {"line ends", "a\r\nb\rc\n\r\n\r"},
        {"NULs", std::string("\0a\0\r\0\nb\r\0\n\0\0", 13)},
        {"0x1A inside and last", "GET /b\x1AHTTP/1.0\n\x1A\x1A"},
        {"0x1A after a CR", "x\r\x1A"},
        {"a long line", std::string(3 << 20, 'u') + "%E3%81%82\n" + "GET /NULL.x\n" + "tail"},
        {"two-byte UTF-8, pairs no table holds, server escapes",
         "GET /s?q=%D0%BA%D0%B2%D1%80&r=%C3%A9%E6%97%A5%C3%A9&s=%C6%FC%CB%DC HTTP/1.1\n"
         "GET /s?q=%84%D8&r=%A8%DA&s=%87%40%F0%40&t=%82%A0%84%BF HTTP/1.1\n"
         "GET /\\xe6\\xa4\\x9c?q=%u30C6%u30B9 HTTP/1.1 \"\\\"x\\\"\"\n"},
    };
    // Every file of the fuzz corpus is added as one more log, named by its file name.
    for (const auto& entry : std::filesystem::directory_iterator(MAROVANE_FUZZ_CORPUS))
        logs.emplace_back(entry.path().filename().string(), ReadWholeFile(entry.path().string()));
    // The first generated log must exceed 100000 bytes, so the test fails if the generator
    // produced nothing.
    ASSERT_GT(logs[0].second.size(), 100000u);

    for (const auto& [name, log] : logs)
        for (const Encoding encoding : {Encoding::kShiftJis, Encoding::kEucJp, Encoding::kUtf8})
            for (const RecordFilter filter : {RecordFilter::kDropWorms, RecordFilter::kPagesOnly})
                for (const bool eucKana : {false, true}) {
                    // settings_ is read by both ConvertLog and BatchConvert, so the two runs share
                    // these settings.
                    settings_.records = {encoding, filter, eucKana};
                    const std::string window = ConvertLog(log);
                    int64_t records = 0;
                    EXPECT_EQ(FirstDifference(BatchConvert(log, 2, &records), window), "none")
                        << name << ", encoding " << static_cast<int>(encoding) << ", filter "
                        << static_cast<int>(filter) << ", kana " << eucKana;
                    // run_.Progress() still holds the record count of the ConvertLog call just
                    // made.
                    EXPECT_EQ(records, run_.Progress().records) << name;
                }
}

// One job is the reference; 2 and 7 jobs must give the same bytes across chunk borders and the 2
// MiB line between the two generated logs.
TEST_F(BatchEngine, GivesTheSameBytesForEveryNumberOfJobs) {
    // Several chunks, and a line longer than a chunk between them.
    const std::string log =
        GeneratedLog("1.5", 3) + std::string(2 << 20, 'x') + "\n" + GeneratedLog("1.5", 4);
    int64_t records = 0;
    const std::string one = BatchConvert(log, 1, &records);
    // More than 10000 records shows the generated logs really span several chunks.
    EXPECT_GT(records, 10000);
    for (const unsigned jobs : {2u, 7u})
        EXPECT_EQ(FirstDifference(BatchConvert(log, jobs), one), "none") << jobs;
}

// Line ends make the output longer than the log; a chunk of the shortest lines grows the most.
TEST_F(BatchEngine, MakesRoomForTheLineEndsOfShortLines) {
    std::string log;
    std::string expected;
    // 700000 lines of 2 bytes each become 3 bytes each, so 1400000 bytes of log give 2100000 bytes
    // of output, half as much again.
    for (int k = 0; k < 700000; ++k) {
        log += "a\n";
        expected += "a\r\n";
    }
    for (const unsigned jobs : {1u, 2u})
        EXPECT_EQ(FirstDifference(BatchConvert(log, jobs), expected), "none") << jobs;
}

// Failures while other chunks are read ahead, converted or waiting to be written, in small
// chunks so that many are under way: the lines before a failed read are all written, a failed
// write ends the run, and neither hangs it.
TEST_F(BatchEngine, WritesTheLinesBeforeAFailedReadAndStopsAtAFailedWrite) {
    std::string log;
    for (int k = 0; k < 3000; ++k)
        log += "GET /s?q=%E6%A4%9C%E7%B4%A2&n=" + std::to_string(k) + " HTTP/1.1\n";
    // The lines up to the first newline at or after byte 3000; with lines of about 41 to 44 bytes
    // this stays under kChunkBytes.
    const std::string oneChunk = log.substr(0, log.find('\n', 3000) + 1);
    constexpr size_t kNever = std::string::npos;
    constexpr size_t kChunkBytes = 4096;
    const struct {
        const char* name;
        const std::string& log;
        size_t failAt;
        bool fullDisk;
        BatchOutcome::Failure failure;
    } cases[] = {
        {"read fails late", log, log.size() - 5000, false, BatchOutcome::Failure::kRead},
        {"read fails in a line of the first chunk", log, 70, false, BatchOutcome::Failure::kRead},
        {"read fails at once", log, 0, false, BatchOutcome::Failure::kRead},
        {"write fails", log, kNever, true, BatchOutcome::Failure::kWrite},
        {"write fails, read fails later", log, log.size() / 2, true, BatchOutcome::Failure::kWrite},
        {"one chunk", oneChunk, kNever, false, BatchOutcome::Failure::kNone},
        {"one chunk, read fails in its last line", oneChunk, oneChunk.size() - 1, false,
         BatchOutcome::Failure::kRead},
        {"empty", std::string(), kNever, false, BatchOutcome::Failure::kNone},
        {"empty, write fails", std::string(), kNever, true, BatchOutcome::Failure::kNone},
    };
    auto table = std::make_unique<CodeTable>();
    TableLoadDetails details;
    ASSERT_EQ(LoadCodeTable(MAROVANE_SOURCE_DATA_DIR "/CodeTable.txt", table.get(), &details),
              TableLoad::kLoaded);
    // The file stays empty: FailingLog serves the bytes itself, and the descriptor only decides
    // whether the source is read like a regular file or a pipe.
    const std::string logPath = WriteFile("failing_log", "");
    for (const auto& c : cases) {
        // kept is the number of bytes served before the failure, the whole log when failAt is
        // npos.
        const size_t kept = std::min(c.failAt, c.log.size());
        int64_t expectedRecords = 0;
        // The end of the last whole line within the kept bytes; failAt 70 with a first line of 41
        // bytes finds the newline at 40, so 41 bytes and one record are expected; kept 0 is
        // handled apart because kept - 1 would wrap.
        const size_t wholeLines = kept == 0 ? 0 : c.log.rfind('\n', kept - 1) + 1;
        // The expectation is the batch engine with one job on whole lines only, so a partial line
        // before a failed read must not be written.
        const std::string expected = BatchConvert(c.log.substr(0, wholeLines), 1, &expectedRecords);
        for (const bool regularFile : {true, false})
            for (const unsigned jobs : {1u, 3u}) {
                // A fresh pipe each round; nothing is ever written into it, and only its read end
                // is used, as the log's descriptor in the pipe case.
                int pipeEnds[2];
                ASSERT_EQ(pipe(pipeEnds), 0);
                const int in = regularFile ? open(logPath.c_str(), O_RDONLY) : pipeEnds[0];
                const std::string outPath = WriteFile("failing_out", "");
                // Every write to /dev/full fails with ENOSPC; an empty log writes nothing, so its
                // case still ends with no failure.
                const int out = open(c.fullDisk ? "/dev/full" : outPath.c_str(), O_WRONLY);
                FailingLog source(in, c.log, c.failAt);
                const BatchOutcome outcome = RunBatch(source, out, settings_.records, *table,
                                                      BatchShape{jobs, kChunkBytes}, nullptr);
                if (regularFile) close(in);
                close(pipeEnds[0]);
                close(pipeEnds[1]);
                close(out);
                const std::string where = std::string(c.name) + ", jobs " + std::to_string(jobs) +
                                          (regularFile ? ", regular file" : ", pipe");
                EXPECT_EQ(outcome.failure, c.failure) << where;
                if (c.failure == BatchOutcome::Failure::kRead) {
                    EXPECT_EQ(outcome.readError.errnum, EIO) << where;
                }
                if (c.failure == BatchOutcome::Failure::kWrite) {
                    EXPECT_EQ(outcome.writeErrno, ENOSPC) << where;
                    // After a failed write the output is not compared, since how much reached the
                    // file is not fixed.
                    continue;
                }
                EXPECT_EQ(FirstDifference(ReadFile("failing_out"), expected), "none") << where;
                EXPECT_EQ(outcome.records, expectedRecords) << where;
            }
    }
}

}  // namespace
