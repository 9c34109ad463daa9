#pragma once

#include "decode/decode_context.h"
#include "decode/reader_result.h"

// Decodes the escape at p, before `end`: p holds "%", a backslash when the context reads "\x"
// or JSON's "\u" escapes, or a byte 80-FF when it reads raw bytes. Returns 1 when the escape
// was decoded (a reserved escape, or a run that a reader took), with the bytes taken and
// written in *result. Otherwise returns 0 after copying what stays as written, also counted in
// *result: the "%" or backslash alone, or both bytes of a "\\", whose second backslash starts
// no escape. A run of raw bytes is read and returns 0 too, being no escape.
int DecodeEscape(const unsigned char* p, const unsigned char* end, unsigned char* out,
                 DecodeContext* context, ReaderResult* result);

// What DecodeEscape returns, taking and writing nothing, at a doubled escape ("%25E6") when the
// context reads them: the record is to be read undone from there.
constexpr int kDoubledEscape = 2;
