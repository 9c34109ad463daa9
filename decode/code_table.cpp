#include "decode/code_table.h"

#include <cstring>

#include "decode/hex_digits.h"
#include "decode/jis_bytes.h"
#include "decode/utf8_encoding.h"

namespace {

constexpr int kFieldDigits = 4;
constexpr int kUnicodeKeyOffset = 0;
constexpr int kJisOffset = 4;
constexpr int kSjisOffset = 8;
constexpr int kUtf8CountShift = CodeTable::kUtf8CountShift;
// While indexing, a key that no record has taken yet holds 0. The first record with a key
// takes it, as a linear scan's first match does, even when its result is unusable: that key
// then holds a value that reads as absent but is not 0 (a pair with a zero byte, a UTF-8
// result of no bytes).
constexpr uint16_t kNotFound = 0x0001;
constexpr uint32_t kNotFoundUtf8 = 0x0001;

// A key as the scan compares it: four upper-case hex digits, else -1.
int ParseKey(const unsigned char* p) { return ParseHex(p, kFieldDigits, true); }

// A result column read as a number: four hex digits of either case, else -1.
int ParseColumn(const unsigned char* p) { return ParseHex(p, kFieldDigits, false); }

// A result column as two bytes, with `topBits` set in each. kNotFound when it is not hex or
// would put a NUL into a record.
uint16_t ParseResult(const unsigned char* p, unsigned topBits) {
    const int column = ParseColumn(p);
    if (column < 0) return kNotFound;
    const unsigned high = static_cast<unsigned>(column >> 8) | topBits;
    const unsigned low = static_cast<unsigned>(column & 0xFF) | topBits;
    if (high == 0 || low == 0) return kNotFound;
    return static_cast<uint16_t>(high << 8 | low);
}

// Absent for a code point that is not hex or has no UTF-8 form. Table code points are 16-bit,
// so their UTF-8 takes at most three bytes.
uint32_t Utf8Result(int codePoint) {
    unsigned char bytes[4];
    const int length = codePoint < 0 ? 0 : EncodeUtf8(static_cast<unsigned>(codePoint), bytes);
    if (length == 0) return kNotFoundUtf8;
    uint32_t result = static_cast<uint32_t>(length) << kUtf8CountShift;
    for (int k = 0; k < length; ++k) result |= static_cast<uint32_t>(bytes[k]) << (8 * (2 - k));
    return result;
}

// Adds one record's results under each of its keys that no record before it took.
void IndexRecord(const unsigned char* record, CodeTable* table) {
    const int unicode = ParseKey(record + kUnicodeKeyOffset);
    if (unicode >= 0 && table->unicodeToEuc[unicode] == 0) {
        table->unicodeToEuc[unicode] = ParseResult(record + kJisOffset, kEucTopBits);
        table->unicodeToSjis[unicode] = ParseResult(record + kSjisOffset, 0);
    }
    const uint32_t utf8 = Utf8Result(ParseColumn(record + kUnicodeKeyOffset));
    const int jis = ParseKey(record + kJisOffset);
    if (jis >= 0 && table->jisToSjis[jis] == 0) {
        table->jisToSjis[jis] = ParseResult(record + kSjisOffset, 0);
        table->jisToUtf8[jis] = utf8;
    }
    const int sjis = ParseColumn(record + kSjisOffset);
    if (sjis >= 0 && table->sjisToUtf8[sjis] == 0) table->sjisToUtf8[sjis] = utf8;
}

}  // namespace

int IndexCodeTable(const unsigned char* image, size_t size, CodeTable* table) {
    size_t records = size / kCodeTableRecordSize;
    if (records > kCodeTableRecords) records = kCodeTableRecords;
    for (size_t r = 0; r < records; ++r) IndexRecord(image + r * kCodeTableRecordSize, table);
    return static_cast<int>(records);
}

void ClearCodeTable(CodeTable* table) { std::memset(table, 0, sizeof *table); }
