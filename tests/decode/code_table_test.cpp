#include "decode/code_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/decode/decode_test_support.h"
#include "tools/code_table_generator.h"

namespace {

std::string ReadShippedTable() {
    std::ifstream file(MAROVANE_SOURCE_DATA_DIR "/CodeTable.txt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

struct Lookup {
    int result;
    std::string bytes;
};

using LookupFunction = bool (*)(const CodeTable&, unsigned char, unsigned char, unsigned char*,
                                int*);

Lookup Call(LookupFunction lookup, int high, int low) {
    unsigned char out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    int produced = 1;  // lookups write after what the reader has already produced
    const int result = lookup(TestCodeTable(), static_cast<unsigned char>(high),
                              static_cast<unsigned char>(low), out, &produced);
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_EQ(produced, result ? 3 : 1);
    return {result,
            std::string(reinterpret_cast<const char*>(out + 1), static_cast<size_t>(produced - 1))};
}

TEST(ShippedCodeTable, IsWhatIconvGivesForEveryJisX0208Character) {
    std::string generated;
    std::string error;
    ASSERT_TRUE(GenerateCodeTable(&generated, &error)) << error;
    const std::string shipped = ReadShippedTable();
    EXPECT_EQ(shipped.size(), static_cast<size_t>(kCodeTableBytes));
    EXPECT_TRUE(shipped == generated) << "data/CodeTable.txt differs from tools/gen_code_table";
}

TEST(ShippedCodeTable, HoldsTheStandardMappingInJisOrder) {
    const std::string table = ReadShippedTable();
    ASSERT_EQ(table.size(), 82548u);
    EXPECT_EQ(table.substr(0, 12), "300021218140");  // ideographic space, the first character
    EXPECT_NE(table.find("3042242282A0"), std::string::npos);  // あ
    EXPECT_NE(table.find("301C21418160"), std::string::npos);  // wave dash, not U+FF5E
    EXPECT_NE(table.find("FF3C2140815F"), std::string::npos);  // full-width reverse solidus
    EXPECT_EQ(table.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

TEST(CodeTableLookups, FindTheCharacterInEachDirection) {
    LoadShippedCodeTable();
    EXPECT_EQ(Call(UnicodeToEuc, 0x30, 0x42).bytes, "\xA4\xA2");
    EXPECT_EQ(Call(UnicodeToSjis, 0x30, 0x42).bytes, "\x82\xA0");
    EXPECT_EQ(Call(JisToSjis, 0x24, 0x22).bytes, "\x82\xA0");
    EXPECT_EQ(Call(UnicodeToSjis, 0x4E, 0x9C).bytes, "\x88\x9F");  // 亜
    EXPECT_EQ(Call(UnicodeToEuc, 0x71, 0x99).bytes, "\xF4\xA6");   // 熙, the last record
}

TEST(CodeTableLookups, WriteNothingForAnAbsentCharacter) {
    LoadShippedCodeTable();
    EXPECT_EQ(Call(UnicodeToSjis, 0x26, 0x03).result, 0);  // ☃
    EXPECT_EQ(Call(UnicodeToEuc, 0xFF, 0x5E).result, 0);   // the keyboard's tilde has a JIS twin
    EXPECT_EQ(Call(JisToSjis, 0x29, 0x21).result, 0);      // row 9 is empty
    LoadCodeTableRecords("");
    EXPECT_EQ(Call(UnicodeToSjis, 0x30, 0x42).result, 0);
}

TEST(CodeTableLookups, MatchOnlyUpperCaseKeysAndTheFirstRecordOfAKey) {
    LoadCodeTableRecords(
        "304a242B82a9"    // lower-case code point: never found
        "3042242282A0"    // あ
        "3042242482A2"    // a later duplicate of the same code point: never seen
        "30442422FFFF");  // a later duplicate of the same JIS code: never seen
    EXPECT_EQ(Call(UnicodeToSjis, 0x30, 0x4A).result, 0);
    EXPECT_EQ(Call(UnicodeToSjis, 0x30, 0x42).bytes, "\x82\xA0");
    EXPECT_EQ(Call(JisToSjis, 0x24, 0x22).bytes, "\x82\xA0");
    EXPECT_EQ(Call(JisToSjis, 0x24, 0x2B).bytes, "\x82\xA9");  // result columns take either case
}

TEST(CodeTableLookups, SurviveDamagedTables) {
    // Non-hex result columns and a zero byte that would cut a record: not found.
    LoadCodeTableRecords(
        "3042ZZ2282A0"
        "30442424XX00"
        "3046242600A4");
    EXPECT_EQ(Call(UnicodeToEuc, 0x30, 0x42).result, 0);
    EXPECT_EQ(Call(UnicodeToSjis, 0x30, 0x42).bytes, "\x82\xA0");
    EXPECT_EQ(Call(UnicodeToSjis, 0x30, 0x44).result, 0);
    EXPECT_EQ(Call(UnicodeToSjis, 0x30, 0x46).result, 0);
    EXPECT_EQ(Call(UnicodeToEuc, 0x30, 0x46).bytes, "\xA4\xA6");
    // A table cut short mid-record, or longer than 6879 records: whole records only, within bounds.
    LoadCodeTableRecords("3042242282A03044");
    EXPECT_EQ(Call(UnicodeToSjis, 0x30, 0x42).bytes, "\x82\xA0");
    EXPECT_EQ(Call(UnicodeToSjis, 0x30, 0x44).result, 0);
    std::string oversized(static_cast<size_t>(kCodeTableBytes), '0');
    oversized += "3042242282A0";
    LoadCodeTableRecords(oversized);
    EXPECT_EQ(Call(UnicodeToSjis, 0x30, 0x42).result, 0);
    LoadCodeTableRecords("");
    EXPECT_EQ(Call(JisToSjis, 0x24, 0x22).result, 0);
}

// A UTF-8 lookup's result and the bytes it wrote after one already there.
Lookup CallUtf8(LookupFunction lookup, int high, int low) {
    unsigned char out[5] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    int produced = 1;
    const int result = lookup(TestCodeTable(), static_cast<unsigned char>(high),
                              static_cast<unsigned char>(low), out, &produced);
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_EQ(result != 0, produced > 1);
    return {result,
            std::string(reinterpret_cast<const char*>(out + 1), static_cast<size_t>(produced - 1))};
}

TEST(CodeTableLookups, FindTheUtf8ByJisAndByShiftJis) {
    LoadShippedCodeTable();
    EXPECT_EQ(CallUtf8(JisToUtf8, 0x24, 0x22).bytes, "\xE3\x81\x82");  // あ
    EXPECT_EQ(CallUtf8(SjisToUtf8, 0x82, 0xA0).bytes, "\xE3\x81\x82");
    EXPECT_EQ(CallUtf8(JisToUtf8, 0x21, 0x71).bytes, "\xC2\xA2");       // ¢, a two-byte form
    EXPECT_EQ(CallUtf8(SjisToUtf8, 0xEA, 0xA4).bytes, "\xE7\x86\x99");  // 熙, the last record
    EXPECT_EQ(CallUtf8(JisToUtf8, 0x29, 0x21).result, 0);               // row 9 is empty
    EXPECT_EQ(CallUtf8(SjisToUtf8, 0x87, 0x40).result, 0);              // a vendor extension
    EXPECT_EQ(CallUtf8(SjisToUtf8, 0xF0, 0x40).result, 0);              // user-defined

    LoadCodeTableRecords(
        "304a242B82a9"    // result columns and the Shift_JIS key take either case
        "3042242282A0"    // あ
        "3044242282A2"    // a later duplicate of the same JIS code: never seen
        "304682A0FFFF"    // a later duplicate of the same Shift_JIS code: never seen
        "ZZZZ242482A4"    // a code point that is not hex: nothing
        "D800242582A6"    // a surrogate has no UTF-8: nothing
        "0041242682A8");  // an ASCII code point is written as it is
    EXPECT_EQ(CallUtf8(JisToUtf8, 0x24, 0x2B).bytes, "\xE3\x81\x8A");
    EXPECT_EQ(CallUtf8(SjisToUtf8, 0x82, 0xA9).bytes, "\xE3\x81\x8A");
    EXPECT_EQ(CallUtf8(JisToUtf8, 0x24, 0x22).bytes, "\xE3\x81\x82");
    EXPECT_EQ(CallUtf8(SjisToUtf8, 0x82, 0xA0).bytes, "\xE3\x81\x82");
    EXPECT_EQ(CallUtf8(JisToUtf8, 0x24, 0x24).result, 0);
    EXPECT_EQ(CallUtf8(SjisToUtf8, 0x82, 0xA4).result, 0);
    EXPECT_EQ(CallUtf8(JisToUtf8, 0x24, 0x25).result, 0);
    EXPECT_EQ(CallUtf8(SjisToUtf8, 0x82, 0xA8).bytes, "A");
    LoadCodeTableRecords("");
    EXPECT_EQ(CallUtf8(JisToUtf8, 0x24, 0x2B).result, 0);
    EXPECT_EQ(CallUtf8(SjisToUtf8, 0x82, 0xA9).result, 0);
}

}  // namespace
