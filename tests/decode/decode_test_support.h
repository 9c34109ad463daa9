#pragma once

#include <initializer_list>
#include <string>

#include "decode/output_encoding.h"

// Loads data/CodeTable.txt from the source tree and indexes it; fails the test when it cannot.
void LoadShippedCodeTable();

// Indexes a table made of the given records (12 bytes each), copied into an exactly sized
// buffer so that a read past its end is caught.
void LoadCodeTableRecords(const std::string& records);

// Decodes a record held in an exactly sized buffer (its bytes and the NUL) with the given
// output encoding and katakana rule, into a buffer of MaxDecodedLength bytes and a NUL, and
// returns the output up to its first NUL.
std::string Decode(const std::string& record, char outCode = 's', bool eucKana = false);

struct ReadOutcome {
    int result;
    int consumed;
    std::string output;  // the bytes produced
};

using Reader = int (*)(const unsigned char*, unsigned char*, const OutputEncoding&,
                       struct ReaderResult*);

// Calls one reader on a record in an exactly sized buffer, with the encoding its byte names.
ReadOutcome Read(Reader reader, const std::string& record, char outCode = 's');

// A reader's expected result, consumed count and output for a record.
struct ReadCase {
    const char* input;
    char outCode;
    int result;
    int consumed;
    std::string output;
};

// Runs the reader on every case and checks each.
void ExpectReads(Reader reader, std::initializer_list<ReadCase> cases);
