#pragma once

// Escapes: a "%" and two bytes. Helpers shared by the line decoder and the readers.

// Value 0-15 of a hexadecimal digit of either case, or -1 for any other byte.
int HexDigitValue(unsigned char c);

// The byte named by the escape at p ("%" and two hex digits of either case), or -1 when p does
// not hold one. Reads p[1] only when it is a digit, so it never reads past a record's NUL.
int EscapeByte(const unsigned char* p);

// 1 when the two digits name one of the 28 reserved ASCII characters, else 0. The first digit
// is compared exactly; the second may be lower case only in the rows that allow it.
int IsReservedEscape(unsigned char first, unsigned char second);
