// Throughput of DecodeLine on four kinds of record in each output encoding that matters, and
// the cost of a code table lookup at either end of the table. Run: make bench
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "decode/code_table.h"
#include "decode/line_decoder.h"

namespace {

// Reads the code table from the source tree once into a static string, which the index and the
// lookup benchmarks share. If the file cannot be opened, the result is an empty string rather than
// an error.
const std::string& ShippedTable() {
    static const std::string table = [] {
        std::ifstream file(MAROVANE_SOURCE_DATA_DIR "/CodeTable.txt", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    }();
    return table;
}

const CodeTable& LoadTable() {
    // The index is built once on the heap and kept for the whole process. Every benchmark only
    // reads it.
    static const std::unique_ptr<CodeTable> index = [] {
        auto loaded = std::make_unique<CodeTable>();
        const std::string& table = ShippedTable();
        IndexCodeTable(reinterpret_cast<const unsigned char*>(table.data()), table.size(),
                       loaded.get());
        return loaded;
    }();
    return *index;
}

// Each record is the same combined-log line apart from its query. This one is plain ASCII, and the
// next three carry escapes in UTF-8, Shift_JIS and EUC-JP.
const char kAsciiRecord[] =
    "203.0.113.7 - - [15/Dec/2026:04:01:02 +0900] \"GET /products/list.html?page=3&sort=price "
    "HTTP/1.1\" 200 5120 \"https://example.jp/index.html\" \"Mozilla/5.0 (Windows NT 10.0; "
    "Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36\"\n";
const char kUtf8Record[] =
    "203.0.113.7 - - [15/Dec/2026:04:01:02 +0900] \"GET /search?q=%E6%9D%B1%E4%BA%AC+%E3%83%9B"
    "%E3%83%86%E3%83%AB&c=%E6%97%A5%E6%9C%AC%E8%AA%9E%E3%81%AE%E6%A4%9C%E7%B4%A2 HTTP/1.1\" 200 "
    "5120 \"-\" \"Mozilla/5.0\"\n";
const char kSjisRecord[] =
    "203.0.113.7 - - [15/Dec/2026:04:01:02 +0900] \"GET /search?q=%93%8C%8B%9E+%83z%83e%83%8B"
    "&c=%93%FA%96%7B%8C%EA%82%CC%8C%9F%8D%F5 HTTP/1.1\" 200 5120 \"-\" \"Mozilla/5.0\"\n";
const char kEucRecord[] =
    "203.0.113.7 - - [15/Dec/2026:04:01:02 +0900] \"GET /search?q=%C5%EC%B5%FE+%A5%DB%A5%C6"
    "%A5%EB&c=%C6%FC%CB%DC%B8%EC%A4%CE%B8%A1%BA%F7 HTTP/1.1\" 200 5120 \"-\" \"Mozilla/5.0\"\n";

// Decodes the same record on every iteration into a buffer sized by MaxDecodedLength.
// DoNotOptimize and ClobberMemory stop the compiler from dropping output that nothing reads.
void BM_DecodeLine(benchmark::State& state, const char* record, Encoding encoding) {
    DecodeContext context = MakeDecodeContext(LoadTable(), encoding, false);
    const std::string text(record);
    // DecodeLine takes unsigned bytes, so the record is copied into a vector of them once, outside
    // the timed loop.
    std::vector<unsigned char> in(text.begin(), text.end());
    std::vector<unsigned char> out(MaxDecodedLength(in.size()), 0);
    for (auto _ : state) {
        DecodeLine(in.data(), in.size(), out.data(), &context);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Bytes processed counts input bytes, so the throughput reported is in bytes of log read, not
    // bytes written.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}

// Nine cases: ASCII into Shift_JIS only, UTF-8 and Shift_JIS into all three outputs, and EUC-JP
// into Shift_JIS and UTF-8.
BENCHMARK_CAPTURE(BM_DecodeLine, ascii, kAsciiRecord, Encoding::kShiftJis);
BENCHMARK_CAPTURE(BM_DecodeLine, utf8_to_sjis, kUtf8Record, Encoding::kShiftJis);
BENCHMARK_CAPTURE(BM_DecodeLine, utf8_to_euc, kUtf8Record, Encoding::kEucJp);
BENCHMARK_CAPTURE(BM_DecodeLine, utf8_to_utf8, kUtf8Record, Encoding::kUtf8);
BENCHMARK_CAPTURE(BM_DecodeLine, sjis_to_sjis, kSjisRecord, Encoding::kShiftJis);
BENCHMARK_CAPTURE(BM_DecodeLine, sjis_to_euc, kSjisRecord, Encoding::kEucJp);
BENCHMARK_CAPTURE(BM_DecodeLine, sjis_to_utf8, kSjisRecord, Encoding::kUtf8);
BENCHMARK_CAPTURE(BM_DecodeLine, euc_to_sjis, kEucRecord, Encoding::kShiftJis);
BENCHMARK_CAPTURE(BM_DecodeLine, euc_to_utf8, kEucRecord, Encoding::kUtf8);

// Argument: the record number of the character looked up; the cost must not depend on it.
void BM_UnicodeToSjis(benchmark::State& state) {
    const CodeTable& index = LoadTable();
    const std::string& table = ShippedTable();
    // Each table record is kCodeTableRecordSize bytes, and its first four characters are parsed as
    // two hex bytes. For example, the argument kCodeTableRecords / 2 starts reading at that many
    // record sizes into the text.
    const size_t at = static_cast<size_t>(state.range(0)) * kCodeTableRecordSize;
    // std::stoi throws on text that is not hex, for instance when the table failed to load, and
    // that ends the program.
    const auto high = static_cast<unsigned char>(std::stoi(table.substr(at, 2), nullptr, 16));
    const auto low = static_cast<unsigned char>(std::stoi(table.substr(at + 2, 2), nullptr, 16));
    unsigned char out[2];
    for (auto _ : state) {
        int produced = 0;
        benchmark::DoNotOptimize(UnicodeToSjis(index, high, low, out, &produced));
    }
}
BENCHMARK(BM_UnicodeToSjis)->Arg(0)->Arg(kCodeTableRecords / 2)->Arg(kCodeTableRecords - 1);

void BM_JisToSjis(benchmark::State& state) {
    const CodeTable& index = LoadTable();
    // The argument packs the row in its high byte and the cell in its low byte: 0x4021 gives row
    // 0x40 and cell 0x21.
    const auto row = static_cast<unsigned char>(state.range(0) >> 8);
    const auto cell = static_cast<unsigned char>(state.range(0) & 0xFF);
    unsigned char out[2];
    for (auto _ : state) {
        int produced = 0;
        benchmark::DoNotOptimize(JisToSjis(index, row, cell, out, &produced));
    }
}
BENCHMARK(BM_JisToSjis)->Arg(0x2121)->Arg(0x4021)->Arg(0x7426);

void BM_IndexCodeTable(benchmark::State& state) {
    const std::string& table = ShippedTable();
    // This benchmark uses its own index, so the shared one from LoadTable is never touched.
    auto index = std::make_unique<CodeTable>();
    for (auto _ : state) {
        // Clearing first makes every iteration index into a cleared table instead of over the
        // previous pass's entries.
        ClearCodeTable(index.get());
        benchmark::DoNotOptimize(IndexCodeTable(
            reinterpret_cast<const unsigned char*>(table.data()), table.size(), index.get()));
    }
}
BENCHMARK(BM_IndexCodeTable);

}  // namespace

// BENCHMARK_MAIN supplies main, which runs every registered benchmark, filtered by the library's
// command-line flags.
BENCHMARK_MAIN();
