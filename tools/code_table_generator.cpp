/*
 * Walks every JIS X 0208 row and cell, turns each into its EUC-JP form and converts it twice, to
 * UTF-16BE and to Shift_JIS. Codes with no character are skipped. A character with no Shift_JIS
 * code stops the whole build. Each character found adds twelve hex digits to the table: Unicode,
 * then JIS, then Shift_JIS.
 */
#include "tools/code_table_generator.h"

#include <cstdio>

#include "platform/system/code_converter.h"

namespace {

// Rows and cells each run over 94 values, 0x21 to 0x7E.
constexpr int kFirstJisByte = 0x21;
constexpr int kLastJisByte = 0x7E;

constexpr char kEucJp[] = "EUC-JP";

// Converts one EUC-JP character; true when it gives exactly two bytes.
bool ConvertPair(CodeConverter& converter, const unsigned char (&euc)[2],
                 unsigned char (&result)[2]) {
    const char in[2] = {static_cast<char>(euc[0]), static_cast<char>(euc[1])};
    std::string out;
    // A conversion that fails, or gives other than two bytes (four for a UTF-16 surrogate pair),
    // counts as no single character.
    if (!converter.Convert(in, sizeof in, &out) || out.size() != 2) return false;
    result[0] = static_cast<unsigned char>(out[0]);
    result[1] = static_cast<unsigned char>(out[1]);
    return true;
}

}  // namespace

bool GenerateCodeTable(std::string* table, std::string* error) {
    CodeConverter toUnicode("UTF-16BE", kEucJp);
    CodeConverter toSjis("SHIFT_JIS", kEucJp);
    if (!toUnicode.IsOpen() || !toSjis.IsOpen()) {
        *error = "iconv cannot convert from EUC-JP to UTF-16BE and SHIFT_JIS";
        return false;
    }
    table->clear();
    for (int row = kFirstJisByte; row <= kLastJisByte; ++row) {
        for (int cell = kFirstJisByte; cell <= kLastJisByte; ++cell) {
            // EUC-JP sets the high bit of both JIS bytes. For example, row 0x30, cell 0x21 becomes
            // 0xB0 0xA1.
            const unsigned char euc[2] = {static_cast<unsigned char>(row | 0x80),
                                          static_cast<unsigned char>(cell | 0x80)};
            unsigned char unicode[2];
            unsigned char sjis[2];
            if (!ConvertPair(toUnicode, euc, unicode)) continue;  // no character at this code
            if (!ConvertPair(toSjis, euc, sjis)) {
                *error = "iconv has no Shift_JIS code for a JIS X 0208 character";
                return false;
            }
            // Twelve hex digits plus the NUL that snprintf writes. Only the twelve digits are
            // appended.
            char record[13];
            std::snprintf(record, sizeof record, "%02X%02X%02X%02X%02X%02X", unicode[0], unicode[1],
                          row, cell, sjis[0], sjis[1]);
            table->append(record, 12);
        }
    }
    return true;
}
