#include "decode/code_table.h"

#include <cstdint>
#include <cstring>

#include "decode/escape.h"
#include "decode/utf8_encoding.h"

namespace {

constexpr int kKeys = 0x10000;
constexpr int kUnicodeKeyOffset = 0;
constexpr int kJisOffset = 4;
constexpr int kSjisOffset = 8;
constexpr unsigned kEucTopBits = 0x80;  // the JIS code with the top bits set is EUC-JP
constexpr uint16_t kNotFound = 0;  // no result holds a zero byte, so 0 is free to mean "absent"

// Results by key, filled once per load: a lookup is one load whatever the record's position.
uint16_t g_unicodeToEuc[kKeys];
uint16_t g_unicodeToSjis[kKeys];
uint16_t g_jisToSjis[kKeys];

// Keys already taken while indexing: the first record with a key wins, as in a linear scan.
bool g_seenUnicode[kKeys];
bool g_seenJis[kKeys];

int UpperHexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A key as the scan compares it: four upper-case hex digits, else -1.
int ParseKey(const unsigned char* p) {
    int key = 0;
    for (int k = 0; k < 4; ++k) {
        const int digit = UpperHexValue(p[k]);
        if (digit < 0) return -1;
        key = key * 16 + digit;
    }
    return key;
}

// A result column: two bytes, each two hex digits of either case. kNotFound when it is not
// hex or would put a NUL into a record.
uint16_t ParseResult(const unsigned char* p, unsigned topBits) {
    int value[2];
    for (int k = 0; k < 2; ++k) {
        const int high = HexDigitValue(p[2 * k]);
        const int low = HexDigitValue(p[2 * k + 1]);
        if (high < 0 || low < 0) return kNotFound;
        value[k] = (high * 16 + low) | static_cast<int>(topBits);
        if (value[k] == 0) return kNotFound;
    }
    return static_cast<uint16_t>(value[0] << 8 | value[1]);
}

int WriteResult(uint16_t result, unsigned char* out, int* produced) {
    if (result == kNotFound) return 0;
    out[*produced] = static_cast<unsigned char>(result >> 8);
    out[*produced + 1] = static_cast<unsigned char>(result & 0xFF);
    *produced += 2;
    return 1;
}

int KeyOf(unsigned char high, unsigned char low) { return high << 8 | low; }

// The UTF-8 bytes of each code point by JIS and by Shift_JIS code, with the keys each has
// taken; filled beside the other results so that a load indexes every direction at once. A
// result holds the bytes from the high end down and their count in the top byte: 0 is absent.
uint32_t g_jisToUtf8[kKeys];
uint32_t g_sjisToUtf8[kKeys];
bool g_seenJisForUtf8[kKeys];
bool g_seenSjisForUtf8[kKeys];
constexpr int kUtf8CountShift = 24;

// Four hex digits of either case (a result column), or -1.
int ParseColumn(const unsigned char* p) {
    int value = 0;
    for (int k = 0; k < 4; ++k) {
        const int digit = HexDigitValue(p[k]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Absent for a code point that is not hex or has no UTF-8 form. Table code points are 16-bit,
// so their UTF-8 takes at most three bytes.
uint32_t Utf8Result(int codePoint) {
    unsigned char bytes[4];
    const int length = codePoint < 0 ? 0 : EncodeUtf8(static_cast<unsigned>(codePoint), bytes);
    uint32_t result = static_cast<uint32_t>(length) << kUtf8CountShift;
    for (int k = 0; k < length; ++k) result |= static_cast<uint32_t>(bytes[k]) << (8 * (2 - k));
    return result;
}

// Written through a local pointer: a byte store could alias *produced and force a reload.
int WriteUtf8Result(uint32_t result, unsigned char* out, int* produced) {
    const auto length = static_cast<int>(result >> kUtf8CountShift);
    if (length == 0) return 0;
    unsigned char* to = out + *produced;
    to[0] = static_cast<unsigned char>(result >> 16);
    if (length > 1) to[1] = static_cast<unsigned char>(result >> 8);
    if (length > 2) to[2] = static_cast<unsigned char>(result);
    *produced += length;
    return 1;
}

void ClearUtf8Results() {
    std::memset(g_jisToUtf8, 0, sizeof g_jisToUtf8);
    std::memset(g_sjisToUtf8, 0, sizeof g_sjisToUtf8);
    std::memset(g_seenJisForUtf8, 0, sizeof g_seenJisForUtf8);
    std::memset(g_seenSjisForUtf8, 0, sizeof g_seenSjisForUtf8);
}

// Adds one record's UTF-8 under its JIS and its Shift_JIS key, unless a record before it took
// the key.
void IndexUtf8Results(const unsigned char* record) {
    const uint32_t result = Utf8Result(ParseColumn(record + kUnicodeKeyOffset));
    const int jis = ParseKey(record + kJisOffset);
    if (jis >= 0 && !g_seenJisForUtf8[jis]) {
        g_seenJisForUtf8[jis] = true;
        g_jisToUtf8[jis] = result;
    }
    const int sjis = ParseColumn(record + kSjisOffset);
    if (sjis >= 0 && !g_seenSjisForUtf8[sjis]) {
        g_seenSjisForUtf8[sjis] = true;
        g_sjisToUtf8[sjis] = result;
    }
}

}  // namespace

void ClearCodeTableIndex() {
    std::memset(g_unicodeToEuc, 0, sizeof g_unicodeToEuc);
    std::memset(g_unicodeToSjis, 0, sizeof g_unicodeToSjis);
    std::memset(g_jisToSjis, 0, sizeof g_jisToSjis);
    ClearUtf8Results();
}

int IndexCodeTable(const unsigned char* image, size_t size) {
    ClearCodeTableIndex();
    std::memset(g_seenUnicode, 0, sizeof g_seenUnicode);
    std::memset(g_seenJis, 0, sizeof g_seenJis);

    size_t records = size / kCodeTableRecordSize;
    if (records > kCodeTableRecords) records = kCodeTableRecords;
    for (size_t r = 0; r < records; ++r) {
        const unsigned char* record = image + r * kCodeTableRecordSize;
        IndexUtf8Results(record);
        const int unicode = ParseKey(record + kUnicodeKeyOffset);
        if (unicode >= 0 && !g_seenUnicode[unicode]) {
            g_seenUnicode[unicode] = true;
            g_unicodeToEuc[unicode] = ParseResult(record + kJisOffset, kEucTopBits);
            g_unicodeToSjis[unicode] = ParseResult(record + kSjisOffset, 0);
        }
        const int jis = ParseKey(record + kJisOffset);
        if (jis >= 0 && !g_seenJis[jis]) {
            g_seenJis[jis] = true;
            g_jisToSjis[jis] = ParseResult(record + kSjisOffset, 0);
        }
    }
    return static_cast<int>(records);
}

int UnicodeToEuc(unsigned char high, unsigned char low, unsigned char* out, int* produced) {
    return WriteResult(g_unicodeToEuc[KeyOf(high, low)], out, produced);
}

int UnicodeToSjis(unsigned char high, unsigned char low, unsigned char* out, int* produced) {
    return WriteResult(g_unicodeToSjis[KeyOf(high, low)], out, produced);
}

int JisToSjis(unsigned char row, unsigned char cell, unsigned char* out, int* produced) {
    return WriteResult(g_jisToSjis[KeyOf(row, cell)], out, produced);
}

int JisToUtf8(unsigned char row, unsigned char cell, unsigned char* out, int* produced) {
    return WriteUtf8Result(g_jisToUtf8[KeyOf(row, cell)], out, produced);
}

int SjisToUtf8(unsigned char lead, unsigned char trail, unsigned char* out, int* produced) {
    return WriteUtf8Result(g_sjisToUtf8[KeyOf(lead, trail)], out, produced);
}
