#pragma once

#include <initializer_list>
#include <string>

#include "decode/code_table.h"
#include "decode/decode_context.h"
#include "decode/output_encoding.h"
#include "decode/reader_result.h"

// The code table the decoding helpers below use, one for the test program.
const CodeTable& TestCodeTable();

// Loads data/CodeTable.txt from the source tree and indexes it; fails the test when it cannot.
void LoadShippedCodeTable();

// Indexes a table made of the given records (12 bytes each), copied into an exactly sized
// buffer so that a read past its end is caught.
void LoadCodeTableRecords(const std::string& records);

// The escapes read besides "%HH", as marovane-conv's options ask for them.
struct ExtraEscapes {
    bool hex = false;      // "\xHH"
    bool u = false;        // "%uXXXX"
    bool doubled = false;  // "%25HH" read as "%HH"
    bool json = false;     // "\uXXXX"
    bool raw = false;      // raw bytes 80-FF
};
constexpr ExtraEscapes kHexEscapes{true, false};
constexpr ExtraEscapes kUEscapes{false, true};
constexpr ExtraEscapes kDoubled{false, false, true};
constexpr ExtraEscapes kJsonEscapes{false, false, false, true};
constexpr ExtraEscapes kRawBytes{false, false, false, false, true};

// The tables of cases name an output encoding by the letter of its marovane-conv option: 's',
// 'e' or 'w'.
Encoding EncodingOf(char letter);

// Decodes a record held in an exactly sized buffer with the given output encoding, katakana
// rule and escapes, into a buffer of exactly MaxDecodedLength bytes for its context, and returns
// the output.
std::string Decode(const std::string& record, char outCode = 's', bool eucKana = false,
                   ExtraEscapes escapes = {});

struct ReadOutcome {
    bool accepted;
    int consumed;
    std::string output;  // the bytes produced
};

using Reader = ReaderResult (*)(const unsigned char*, const unsigned char*, unsigned char*,
                                DecodeContext*);

// What lasts from one read to the next within a record: the katakana rule and its flag.
struct RecordState {
    bool eucKana = false;
    bool kanjiSeen = false;
};

// Calls one reader on a record in an exactly sized buffer, with the encoding its byte names,
// and the record's state when given (else a fresh one).
ReadOutcome Read(Reader reader, const std::string& record, char outCode = 's',
                 RecordState* state = nullptr);

// A reader's expected result, consumed count and output for a record.
struct ReadCase {
    const char* input;
    char outCode;
    int result;
    int consumed;
    std::string output;
};

// Runs the reader on every case and checks each.
void ExpectReads(Reader reader, std::initializer_list<ReadCase> cases,
                 RecordState* state = nullptr);
