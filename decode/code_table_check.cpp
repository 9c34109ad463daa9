#include "decode/code_table_check.h"

#include "decode/code_table.h"
#include "decode/hex_digits.h"
#include "decode/hidden_characters.h"
#include "decode/jis_bytes.h"

namespace {

constexpr int kFieldDigits = 4;

// The four upper-case hex digits at p as a number, or -1.
int ParseField(const unsigned char* p) { return ParseHex(p, kFieldDigits, true); }

// Every character of the table lies beyond ASCII: UTF-8 output writes this column as it
// stands, and an ASCII code point there would put a line end or a control into a record, a C1
// control or a bidirectional one would rearrange the line.
constexpr int kFirstNonAscii = 0x80;

bool IsCharacter(int unicode) {
    return unicode >= kFirstNonAscii && !InRange(unicode, 0xD800, 0xDFFF) &&
           !ChangesHowTextIsShown(static_cast<unsigned>(unicode));
}

bool IsJisCode(int jis) { return IsJisByte(jis >> 8) && IsJisByte(jis & 0xFF); }

bool IsSjisCode(int sjis) { return IsSjisLead(sjis >> 8) && IsSjisTrail(sjis & 0xFF); }

bool IsSoundRecord(const unsigned char* record) {
    return IsCharacter(ParseField(record)) && IsJisCode(ParseField(record + kFieldDigits)) &&
           IsSjisCode(ParseField(record + 2 * kFieldDigits));
}

}  // namespace

CodeTableCheck CheckCodeTable(const unsigned char* image, size_t size) {
    const size_t records = size / kCodeTableRecordSize;
    for (size_t r = 0; r < kCodeTableRecords; ++r) {
        if (r >= records || !IsSoundRecord(image + r * kCodeTableRecordSize))
            return {false, static_cast<int>(r) + 1};
    }
    return {true, 0};
}
