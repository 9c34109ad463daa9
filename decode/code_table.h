#pragma once

#include <cstddef>

// The code table: for each JIS X 0208 character its Unicode code point, JIS code and
// Shift_JIS code, as 6879 records of 12 upper-case hex digits ("3042242282A0" is あ).

constexpr int kCodeTableRecords = 6879;
constexpr int kCodeTableRecordSize = 12;
constexpr int kCodeTableBytes =
    kCodeTableRecords * kCodeTableRecordSize;               // 82548, read from the file
constexpr int kCodeTableImageSize = kCodeTableBytes + 100;  // with a zero tail

// Builds the lookup index over an image of `size` bytes, replacing any earlier one, and returns
// the number of whole records it saw. Keys match as the table's first-match scan does: a record
// whose key is not four upper-case hex digits is never found, and a later duplicate never wins.
// The image is not kept; reads stay within `size` bytes whatever the image holds.
int IndexCodeTable(const unsigned char* image, size_t size);

// Forgets the index: every lookup then finds nothing.
void ClearCodeTableIndex();

// Each lookup writes the two bytes of the character at out + *produced, adds 2 to *produced
// and returns 1; when the table does not hold the character (or its result column is not
// hex) it writes nothing and returns 0.
int UnicodeToEuc(unsigned char high, unsigned char low, unsigned char* out, int* produced);
int UnicodeToSjis(unsigned char high, unsigned char low, unsigned char* out, int* produced);
int JisToSjis(unsigned char row, unsigned char cell, unsigned char* out, int* produced);

// The UTF-8 bytes of the character's code point, by its JIS code (row and cell in their 7-bit
// form) or by its Shift_JIS code; written and counted as the lookups above write theirs.
int JisToUtf8(unsigned char row, unsigned char cell, unsigned char* out, int* produced);
int SjisToUtf8(unsigned char lead, unsigned char trail, unsigned char* out, int* produced);
