#include "decode/code_table_check.h"

#include "decode/code_table.h"

namespace {

constexpr int kFieldDigits = 4;

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

int UpperHexDigit(unsigned char c) {
    if (InRange(c, '0', '9')) return c - '0';
    if (InRange(c, 'A', 'F')) return c - 'A' + 10;
    return -1;
}

// The four upper-case hex digits at p as a number, or -1.
int ParseField(const unsigned char* p) {
    int value = 0;
    for (int k = 0; k < kFieldDigits; ++k) {
        const int digit = UpperHexDigit(p[k]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Every character of the table lies beyond ASCII: UTF-8 output writes this column as it
// stands, and an ASCII code point there would put a line end or a control into a record.
constexpr int kFirstNonAscii = 0x80;

bool IsCharacter(int unicode) {
    return unicode >= kFirstNonAscii && !InRange(unicode, 0xD800, 0xDFFF);
}

bool IsJisCode(int jis) { return InRange(jis >> 8, 0x21, 0x7E) && InRange(jis & 0xFF, 0x21, 0x7E); }

bool IsSjisCode(int sjis) {
    const int lead = sjis >> 8;
    const int trail = sjis & 0xFF;
    return (InRange(lead, 0x81, 0x9F) || InRange(lead, 0xE0, 0xFC)) &&
           (InRange(trail, 0x40, 0x7E) || InRange(trail, 0x80, 0xFC));
}

bool IsSoundRecord(const unsigned char* record) {
    return IsCharacter(ParseField(record)) && IsJisCode(ParseField(record + kFieldDigits)) &&
           IsSjisCode(ParseField(record + 2 * kFieldDigits));
}

}  // namespace

int CheckCodeTable(const unsigned char* image, size_t size, int* badRecord) {
    const size_t records = size / kCodeTableRecordSize;
    for (size_t r = 0; r < kCodeTableRecords; ++r) {
        if (r >= records || !IsSoundRecord(image + r * kCodeTableRecordSize)) {
            *badRecord = static_cast<int>(r) + 1;
            return 0;
        }
    }
    return 1;
}
