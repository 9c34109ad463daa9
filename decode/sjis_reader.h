#pragma once

#include "decode/reader_result.h"

// Reads a run of Shift_JIS pairs at the "%" at p, each element an escape or a literal byte
// ("%83A" is ア), and writes each character in the output encoding: unchanged for Shift_JIS,
// through SjisToEuc for 'e'. A user-defined pair (lead F0-FC) has no EUC-JP form and is
// written with 'e' as it stands in the input. Returns 1 when at least one pair was accepted.
int ReadSjisRun(const unsigned char* p, unsigned char* out, char outCode, ReaderResult* result);

// The EUC-JP bytes of a Shift_JIS pair of the JIS X 0208 area (lead 81-9F or E0-EF).
void SjisToEuc(unsigned char lead, unsigned char trail, unsigned char* euc);
