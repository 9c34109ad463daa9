#pragma once

#include "decode/reader_result.h"

// 1 when the escape at p may start a UTF-8 run: its first digit is "E" or "e".
int ProbeUtf8Run(const unsigned char* p);

// Reads a run of escaped three-byte UTF-8 characters ("%E3%81%82") at the "%" at p and writes
// each in the output encoding ('e' EUC-JP, else Shift_JIS). A group is read only when it is
// nine bytes of three escapes forming a real three-byte sequence; the run stops in front of
// the first other group. A character the code table lacks, even through its JIS twin, is
// written as its nine input bytes. Returns 1 when at least one group was read, else 0.
int ReadUtf8Run(const unsigned char* p, unsigned char* out, char outCode, ReaderResult* result);
