/*
 * Supports the decode tests with one code table shared by the whole test program and with helpers
 * that run the decoder, or a single reader, on a record. Each load replaces the shared table's
 * contents, so a test must load the table it needs before its lookups, and that table stays in
 * place for later tests. Records are copied into heap buffers of exactly their size, and Read
 * carries kanjiSeen from call to call through a caller's RecordState.
 */
#include "tests/decode/decode_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "decode/code_table.h"
#include "decode/line_decoder.h"
#include "decode/reader_result.h"

namespace {

// A buffer of exactly the record's bytes, so that a read past its end is caught.
std::unique_ptr<unsigned char[]> ExactRecord(const std::string& record) {
    auto bytes = std::make_unique<unsigned char[]>(record.size());
    std::copy(record.begin(), record.end(), bytes.get());
    return bytes;
}

CodeTable& Table() {
    // Built on first use and kept for the life of the program; TestCodeTable returns this same
    // object, read-only.
    static const std::unique_ptr<CodeTable> table = std::make_unique<CodeTable>();
    return *table;
}

}  // namespace

const CodeTable& TestCodeTable() { return Table(); }

void LoadShippedCodeTable() {
    std::ifstream file(MAROVANE_SOURCE_DATA_DIR "/CodeTable.txt", std::ios::binary);
    ASSERT_TRUE(file) << "data/CodeTable.txt is missing";
    const std::string table((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    LoadCodeTableRecords(table);
}

void LoadCodeTableRecords(const std::string& records) {
    auto image = std::make_unique<unsigned char[]>(records.size());
    std::copy(records.begin(), records.end(), image.get());
    // The shared table is cleared before indexing, so a load starts from nothing instead of adding
    // to records an earlier test left.
    ClearCodeTable(&Table());
    IndexCodeTable(image.get(), records.size(), &Table());
}

Encoding EncodingOf(char letter) {
    switch (letter) {
        case 's':
            return Encoding::kShiftJis;
        case 'e':
            return Encoding::kEucJp;
        case 'w':
            return Encoding::kUtf8;
    }
    // An unknown letter fails the test but still returns an encoding, so the caller can carry on.
    ADD_FAILURE() << "no encoding has the letter " << letter;
    return Encoding::kShiftJis;
}

std::string Decode(const std::string& record, char outCode, bool eucKana, ExtraEscapes escapes) {
    const auto in = ExactRecord(record);
    const auto undone = std::make_unique<unsigned char[]>(record.size());  // exactly its room
    DecodeContext context = MakeDecodeContext(Table(), EncodingOf(outCode), eucKana);
    context.readHexEscapes = escapes.hex;
    context.readUEscapes = escapes.u;
    context.readJsonEscapes = escapes.json;
    context.readRawBytes = escapes.raw;
    context.readDoubledEscapes = escapes.doubled;
    context.undone = undone.get();
    // The output buffer is exactly the size MaxDecodedLength gives for this context, and the check
    // below fails when the decoder reports writing more.
    std::vector<unsigned char> out(MaxDecodedLength(record.size(), context));
    const int written = DecodeLine(in.get(), record.size(), out.data(), &context);
    EXPECT_LE(static_cast<size_t>(written), out.size()) << record;
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(written));
}

ReadOutcome Read(Reader reader, const std::string& record, char outCode, RecordState* state) {
    const auto in = ExactRecord(record);
    std::vector<unsigned char> out(MaxDecodedLength(record.size()) + 1, 0);
    RecordState fresh;
    if (state == nullptr) state = &fresh;
    DecodeContext context = MakeDecodeContext(Table(), EncodingOf(outCode), state->eucKana);
    // kanjiSeen is copied in from the state and back out after the reader runs, so calls that
    // share one RecordState see each other's flag. eucKana is only read.
    context.kanjiSeen = state->kanjiSeen;
    const ReaderResult taken = reader(in.get(), in.get() + record.size(), out.data(), &context);
    state->kanjiSeen = context.kanjiSeen;
    return {Accepted(taken), taken.consumed,
            std::string(reinterpret_cast<const char*>(out.data()),
                        static_cast<size_t>(taken.produced))};
}

void ExpectReads(Reader reader, std::initializer_list<ReadCase> cases, RecordState* state) {
    // Each case gets the same state pointer. When one is given, cases run in order and each sees
    // the kanjiSeen the earlier ones left. When it is null, each case starts fresh.
    for (const ReadCase& c : cases) {
        const ReadOutcome got = Read(reader, c.input, c.outCode, state);
        EXPECT_EQ(got.accepted, c.result != 0) << c.input;
        EXPECT_EQ(got.consumed, c.consumed) << c.input;
        EXPECT_EQ(got.output, c.output) << c.input;
    }
}
