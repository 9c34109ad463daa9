#pragma once

#include "decode/decode_context.h"
#include "decode/reader_result.h"

// What DecodeEscape made of the bytes at p.
enum class EscapeOutcome {
    kDecoded,  // an escape decoded: a reserved one, or a run that a reader took
    kNone,     // no escape decoded: what stays as written was copied, or raw bytes were read
    kDoubled,  // a doubled escape ("%25E6") with the context reading them: nothing taken or
               // written, the record is to be read undone from p
};

// Decodes the escape at p, before `end`: p holds "%", a backslash when the context reads "\x"
// or JSON's "\u" escapes, or a byte 80-FF when it reads raw bytes. Where no escape is decoded,
// copies what stays as written: the "%" or backslash alone, or both bytes of a "\\", whose
// second backslash starts no escape. A run of raw bytes is read as no escape.
// Characters are written by `writer` (output_writers.h), compiled for the context's encoding
// or AnyWriter. Sets *taken to the bytes taken from p and written at out. (Returned together
// with the outcome, the three were put together in memory and read back across two stores,
// which the processor cannot forward: a stall at every escape.)
template <class Writer>
EscapeOutcome DecodeEscape(Writer writer, const unsigned char* p, const unsigned char* end,
                           unsigned char* out, DecodeContext* context, ReaderResult* taken);
