// The batch engine against the window's run: the same bytes for every log and every setting,
// and the same bytes for every number of jobs.
#include "run/batch_engine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "decode/code_table.h"
#include "run/code_table_loader.h"
#include "tests/app/run/run_fixture.h"

namespace {

// A log made by the benchmark's generator: pages, images, search words in all three
// encodings, worms.
std::string GeneratedLog(const char* megabytes, int seed) {
    const std::string command =
        std::string(MAROVANE_GEN_ACCESS_LOG) + " " + megabytes + " " + std::to_string(seed);
    std::string log;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[1 << 16];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) log.append(buffer, n);
        pclose(pipe);
    }
    return log;
}

// Where two outputs part, for a short message instead of two whole logs.
std::string FirstDifference(const std::string& a, const std::string& b) {
    if (a == b) return "none";
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return "at byte " + std::to_string(at) + " of " + std::to_string(a.size()) + " and " +
           std::to_string(b.size()) + ": " + testing::PrintToString(a.substr(at, 40)) + " vs " +
           testing::PrintToString(b.substr(at, 40));
}

class BatchEngine : public RunFixture {
  protected:
    // Converts the log with the batch engine and the form's settings, as marovane-conv does.
    std::string BatchConvert(const std::string& bytes, unsigned jobs, int64_t* records = nullptr) {
        auto table = std::make_unique<CodeTable>();
        TableLoadDetails details;
        EXPECT_EQ(LoadCodeTable(MAROVANE_SOURCE_DATA_DIR "/CodeTable.txt", table.get(), &details),
                  TableLoad::kLoaded);
        const std::string logPath = WriteFile("batch_log", bytes);
        const std::string outPath = WriteFile("batch_out", "");
        const int in = open(logPath.c_str(), O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_TRUNC);
        SourceError error;
        std::unique_ptr<LogSource> source = OpenLogSource(in, &error);
        const BatchOutcome outcome =
            source ? RunBatch(*source, out, settings_.records, *table, BatchShape{jobs}, nullptr)
                   : BatchOutcome{};
        close(in);
        close(out);
        EXPECT_EQ(outcome.failure, BatchOutcome::Failure::kNone);
        if (records != nullptr) *records = outcome.records;
        return ReadFile("batch_out");
    }
};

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
    for (const auto& entry : std::filesystem::directory_iterator(MAROVANE_FUZZ_CORPUS))
        logs.emplace_back(entry.path().filename().string(), ReadWholeFile(entry.path().string()));
    ASSERT_GT(logs[0].second.size(), 100000u);

    for (const auto& [name, log] : logs)
        for (const Encoding encoding : {Encoding::kShiftJis, Encoding::kEucJp, Encoding::kUtf8})
            for (const RecordFilter filter : {RecordFilter::kDropWorms, RecordFilter::kPagesOnly})
                for (const bool eucKana : {false, true}) {
                    settings_.records = {encoding, filter, eucKana};
                    const std::string window = ConvertLog(log);
                    int64_t records = 0;
                    EXPECT_EQ(FirstDifference(BatchConvert(log, 2, &records), window), "none")
                        << name << ", encoding " << static_cast<int>(encoding) << ", filter "
                        << static_cast<int>(filter) << ", kana " << eucKana;
                    EXPECT_EQ(records, run_.Progress().records) << name;
                }
}

TEST_F(BatchEngine, GivesTheSameBytesForEveryNumberOfJobs) {
    // Several chunks, and a line longer than a chunk between them.
    const std::string log =
        GeneratedLog("1.5", 3) + std::string(2 << 20, 'x') + "\n" + GeneratedLog("1.5", 4);
    int64_t records = 0;
    const std::string one = BatchConvert(log, 1, &records);
    EXPECT_GT(records, 10000);
    for (const unsigned jobs : {2u, 7u})
        EXPECT_EQ(FirstDifference(BatchConvert(log, jobs), one), "none") << jobs;
}

// Line ends make the output longer than the log; a chunk of the shortest lines grows the most.
TEST_F(BatchEngine, MakesRoomForTheLineEndsOfShortLines) {
    std::string log;
    std::string expected;
    for (int k = 0; k < 700000; ++k) {
        log += "a\n";
        expected += "a\r\n";
    }
    for (const unsigned jobs : {1u, 2u})
        EXPECT_EQ(FirstDifference(BatchConvert(log, jobs), expected), "none") << jobs;
}

}  // namespace
