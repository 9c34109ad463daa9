#pragma once

#include "decode/decode_context.h"
#include "decode/output_writers.h"
#include "decode/reader_result.h"

// A character as a reader found it: its length in input bytes, 0 where there is none, and its
// code point.
struct InputCharacter {
    int length;
    unsigned codePoint;
};

// The loop of the readers whose runs are of Unicode characters (escaped UTF-8, "%uXXXX" and
// "\uXXXX"): reads the characters that follow one another from p and writes each in the
// encoding of the writer, or keeps its input as the run's form keeps it where
// WriteReadCodePoint does not write it. readCharacter(at, end) returns the InputCharacter at
// `at`, of length 0 where the run ends. Inline, so that each reader's character reading is
// compiled into its loop.
template <class Form, class Writer, class ReadCharacter>
[[gnu::always_inline]] inline ReaderResult ReadCodePointRun(
    Writer writer, Form form, const unsigned char* p, const unsigned char* end, unsigned char* out,
    const DecodeContext& context, ReadCharacter readCharacter) {
    int consumed = 0;
    int produced = 0;
    for (;;) {
        const unsigned char* const at = p + consumed;
        const InputCharacter character = readCharacter(at, end);
        if (character.length == 0) break;
        if (!WriteReadCodePoint(writer, *context.table, character.codePoint, out, &produced))
            form.Keep(at, character.length, out, &produced);
        consumed += character.length;
    }
    return {consumed, produced};
}
