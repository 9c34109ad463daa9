#pragma once

#include "decode/decode_context.h"
#include "decode/reader_result.h"

// Decodes the escape at p, before `end`: p holds "%" or, when the context reads "\x" escapes, a
// backslash. Returns 1 when the escape was decoded (a reserved escape, or a run that a reader
// took), with the bytes taken and written in *result. Otherwise returns 0 after copying what
// stays as written, also counted in *result: the "%" or backslash alone, or both bytes of a
// "\\", whose second backslash starts no escape.
int DecodeEscape(const unsigned char* p, const unsigned char* end, unsigned char* out,
                 DecodeContext* context, ReaderResult* result);
