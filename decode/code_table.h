#pragma once

#include <cstddef>
#include <cstdint>

// The code table: for each JIS X 0208 character its Unicode code point, JIS code and
// Shift_JIS code, as 6879 records of 12 upper-case hex digits ("3042242282A0" is あ).

constexpr int kCodeTableRecords = 6879;
constexpr int kCodeTableRecordSize = 12;
constexpr int kCodeTableBytes =
    kCodeTableRecords * kCodeTableRecordSize;               // 82548, read from the file
constexpr int kCodeTableImageSize = kCodeTableBytes + 100;  // with a zero tail

// The table's lookups, indexed by key once per load, so that a lookup is one load whatever the
// record's position. About 1 MiB, of which a load writes a tenth: the caller allocates it
// zero-filled and passes it on.
struct CodeTable {
    static constexpr int kKeys = 0x10000;

    // Two result bytes, high first; a value with a zero byte is absent.
    uint16_t unicodeToEuc[kKeys];
    uint16_t unicodeToSjis[kKeys];
    uint16_t jisToSjis[kKeys];
    // UTF-8 bytes from the high end down, their count in the top byte; a count of 0 is absent.
    static constexpr int kUtf8CountShift = 24;
    uint32_t jisToUtf8[kKeys];
    uint32_t sjisToUtf8[kKeys];
};

// Builds the lookups over an image of `size` bytes into `table`, which must be zero-filled (new,
// or cleared), and returns the number of whole records it saw. Keys match as the table's
// first-match scan does: a record whose key is not four upper-case hex digits is never found, and a
// later duplicate never wins. The image is not kept; reads stay within `size` bytes whatever the
// image holds.
int IndexCodeTable(const unsigned char* image, size_t size, CodeTable* table);

// Zero-fills a table, to index another image into it.
void ClearCodeTable(CodeTable* table);

namespace code_table_detail {

inline int KeyOf(unsigned char high, unsigned char low) { return high << 8 | low; }

inline bool WritePair(uint16_t result, unsigned char* out, int* produced) {
    if (result <= 0xFF) return false;  // absent values have a zero byte
    out[*produced] = static_cast<unsigned char>(result >> 8);
    out[*produced + 1] = static_cast<unsigned char>(result & 0xFF);
    *produced += 2;
    return true;
}

// Written through a local pointer: a byte store could alias *produced and force a reload.
inline bool WriteUtf8(uint32_t result, unsigned char* out, int* produced) {
    const auto length = static_cast<int>(result >> CodeTable::kUtf8CountShift);
    if (length == 0) return false;
    unsigned char* to = out + *produced;
    to[0] = static_cast<unsigned char>(result >> 16);
    if (length > 1) to[1] = static_cast<unsigned char>(result >> 8);
    if (length > 2) to[2] = static_cast<unsigned char>(result);
    *produced += length;
    return true;
}

}  // namespace code_table_detail

// Each lookup writes the two bytes of the character at out + *produced, adds 2 to *produced
// and returns true; when the table does not hold the character (or its result column is not
// hex) it writes nothing and returns false. Inline: the writers of each output encoding make
// one for every character they write.
inline bool UnicodeToEuc(const CodeTable& table, unsigned char high, unsigned char low,
                         unsigned char* out, int* produced) {
    using namespace code_table_detail;
    return WritePair(table.unicodeToEuc[KeyOf(high, low)], out, produced);
}
inline bool UnicodeToSjis(const CodeTable& table, unsigned char high, unsigned char low,
                          unsigned char* out, int* produced) {
    using namespace code_table_detail;
    return WritePair(table.unicodeToSjis[KeyOf(high, low)], out, produced);
}
inline bool JisToSjis(const CodeTable& table, unsigned char row, unsigned char cell,
                      unsigned char* out, int* produced) {
    using namespace code_table_detail;
    return WritePair(table.jisToSjis[KeyOf(row, cell)], out, produced);
}

// True when the table holds the character of this JIS code (row and cell in their 7-bit form),
// or of this Shift_JIS code: the Shift_JIS and EUC-JP outputs write only such characters.
// Inline, as they ask for every pair they write. They read results that every record of a
// loaded table has: a Shift_JIS code, and a UTF-8 form of its checked code point.
inline bool HoldsJis(const CodeTable& table, unsigned char row, unsigned char cell) {
    return table.jisToSjis[row << 8 | cell] > 0xFF;  // a pair: absent values have a zero byte
}
inline bool HoldsSjis(const CodeTable& table, unsigned char lead, unsigned char trail) {
    return (table.sjisToUtf8[lead << 8 | trail] >> CodeTable::kUtf8CountShift) != 0;
}

// The UTF-8 bytes of the character's code point, by its JIS code (row and cell in their 7-bit
// form) or by its Shift_JIS code; written and counted as the lookups above write theirs.
inline bool JisToUtf8(const CodeTable& table, unsigned char row, unsigned char cell,
                      unsigned char* out, int* produced) {
    using namespace code_table_detail;
    return WriteUtf8(table.jisToUtf8[KeyOf(row, cell)], out, produced);
}
inline bool SjisToUtf8(const CodeTable& table, unsigned char lead, unsigned char trail,
                       unsigned char* out, int* produced) {
    using namespace code_table_detail;
    return WriteUtf8(table.sjisToUtf8[KeyOf(lead, trail)], out, produced);
}
