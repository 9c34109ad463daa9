#include "tests/decode/decode_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "decode/code_table.h"
#include "decode/decode_flags.h"
#include "decode/line_decoder.h"
#include "decode/reader_result.h"
#include "decode/run_settings.h"

namespace {

std::vector<unsigned char> ExactRecord(const std::string& record) {
    std::vector<unsigned char> bytes(record.begin(), record.end());
    bytes.push_back(0);
    return bytes;
}

}  // namespace

void LoadShippedCodeTable() {
    std::ifstream file(MAROVANE_SOURCE_DATA_DIR "/CodeTable.txt", std::ios::binary);
    ASSERT_TRUE(file) << "data/CodeTable.txt is missing";
    const std::string table((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    LoadCodeTableRecords(table);
}

void LoadCodeTableRecords(const std::string& records) {
    auto image = std::make_unique<unsigned char[]>(records.size() + 1);
    std::copy(records.begin(), records.end(), image.get());
    IndexCodeTable(image.get(), records.size());
}

std::string Decode(const std::string& record, char outCode, bool eucKana) {
    const std::vector<unsigned char> in = ExactRecord(record);
    std::vector<unsigned char> out(MaxDecodedLength(record.size()) + 1, 0);
    g_RunSettings.bEucKana = eucKana;
    g_bKanjiSeen = 0;
    g_bLineDone = 0;
    const int written = DecodeLine(in.data(), out.data(), outCode);
    EXPECT_EQ(g_bLineDone, 1);
    EXPECT_EQ(static_cast<size_t>(written), std::strlen(reinterpret_cast<const char*>(out.data())))
        << record;
    g_RunSettings.bEucKana = false;
    g_bKanjiSeen = 0;
    return std::string(reinterpret_cast<const char*>(out.data()));
}

ReadOutcome Read(Reader reader, const std::string& record, char outCode) {
    const std::vector<unsigned char> in = ExactRecord(record);
    std::vector<unsigned char> out(MaxDecodedLength(record.size()) + 1, 0);
    ReaderResult taken{-1, -1};
    const int result = reader(in.data(), out.data(), OutputEncodingFor(outCode), &taken);
    return {result, taken.consumed,
            std::string(reinterpret_cast<const char*>(out.data()),
                        static_cast<size_t>(taken.produced))};
}

void ExpectReads(Reader reader, std::initializer_list<ReadCase> cases) {
    for (const ReadCase& c : cases) {
        const ReadOutcome got = Read(reader, c.input, c.outCode);
        EXPECT_EQ(got.result, c.result) << c.input;
        EXPECT_EQ(got.consumed, c.consumed) << c.input;
        EXPECT_EQ(got.output, c.output) << c.input;
    }
}
