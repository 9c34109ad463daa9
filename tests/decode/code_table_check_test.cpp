/*
 * Checks CheckCodeTable against the shipped code table and against copies of it damaged in one way
 * at a time, each case naming the 1-based record the check must report first. Each damaged table
 * is built from the shipped file, so the other records stay sound and the reported number shows
 * which record the check blamed. FirstBadRecord turns a sound result into 0, which is not the
 * number of any record.
 */
#include "decode/code_table_check.h"

#include <gtest/gtest.h>

#include <string>

#include "decode/code_table.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kHiraganaA = 211;  // the record of あ, "3042242282A0"

std::string ShippedTable() { return ReadWholeFile(MAROVANE_SOURCE_DATA_DIR "/CodeTable.txt"); }

// The table with record `number` (1-based) replaced by `record`.
std::string WithRecord(int number, const std::string& record) {
    std::string table = ShippedTable();
    // Overwrites record.size() bytes from the record's start: with 12-byte records, record 3
    // begins at byte 24. A 12-character record replaces exactly one record and leaves the table's
    // length unchanged.
    table.replace(static_cast<size_t>(number - 1) * kCodeTableRecordSize, record.size(), record);
    return table;
}

std::string WithCrLfLineEnds() {
    const std::string shipped = ShippedTable();
    std::string table;
    // A CR LF after each record leaves record 1 whole but moves record 2 two bytes later, so 2 is
    // the first bad record.
    for (size_t at = 0; at < shipped.size(); at += kCodeTableRecordSize)
        table += shipped.substr(at, kCodeTableRecordSize) + "\r\n";
    return table;
}

std::string RandomBytes(size_t n) {
    std::string bytes(n, '\0');
    unsigned state = 12345;
    // The fixed seed makes the same bytes on every run, so the expected first bad record, 1, does
    // not depend on chance.
    for (char& c : bytes) c = static_cast<char>((state = state * 1103515245 + 12345) >> 16);
    return bytes;
}

int FirstBadRecord(const std::string& table) {
    const auto* image = reinterpret_cast<const unsigned char*>(table.data());
    const CodeTableCheck check = CheckCodeTable(image, table.size());
    return check.sound ? 0 : check.badRecord;
}

TEST(CodeTableCheck, AcceptsTheShippedTableAndWhatFollowsItsLastRecord) {
    EXPECT_EQ(FirstBadRecord(ShippedTable()), 0);
    // Bytes after the last record are not checked, so even text appended there leaves the table
    // sound.
    EXPECT_EQ(FirstBadRecord(ShippedTable() + "\r\nnot read"), 0);
}

TEST(CodeTableCheck, NamesTheFirstBadRecordOfEveryKindOfDamage) {
    const struct {
        const char* damage;
        std::string table;
        int badRecord;
    } cases[] = {
        {"CR LF line ends", WithCrLfLineEnds(), 2},
        {"lower-case hex", WithRecord(kHiraganaA, "3042242282a0"), kHiraganaA},
        {"a JIS column that is a control pair", WithRecord(kHiraganaA, "30420A1B82A0"), kHiraganaA},
        {"JIS byte past 7E", WithRecord(3, "300221A38142"), 3},
        {"Unicode 0000", WithRecord(5, "000021258144"), 5},
        {"an ASCII code point, a line end in UTF-8", WithRecord(kHiraganaA, "000A242282A0"),
         kHiraganaA},
        {"a surrogate", WithRecord(6, "D80021268145"), 6},
        {"a C1 control", WithRecord(kHiraganaA, "0085242282A0"), kHiraganaA},
        {"a right-to-left override", WithRecord(kHiraganaA, "202E242282A0"), kHiraganaA},
        {"a byte order mark", WithRecord(kHiraganaA, "FEFF242282A0"), kHiraganaA},
        {"Shift_JIS lead outside 81-9F, E0-FC", WithRecord(7, "300721277F46"), 7},
        {"Shift_JIS trail 7F", WithRecord(8, "30082128817F"), 8},
        {"Shift_JIS trail past FC", WithRecord(9, "3009212981FD"), 9},
        {"not hex at all", WithRecord(kCodeTableRecords, "GGGGGGGGGGGG"), kCodeTableRecords},
        {"random bytes", RandomBytes(kCodeTableBytes), 1},
        {"zero bytes", std::string(kCodeTableBytes, '\0'), 1},
        {"one record short", ShippedTable().substr(0, kCodeTableBytes - 1), kCodeTableRecords},
    };
    for (const auto& c : cases) EXPECT_EQ(FirstBadRecord(c.table), c.badRecord) << c.damage;
}

}  // namespace
