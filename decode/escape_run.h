#pragma once

#include "decode/escape.h"
#include "decode/reader_result.h"
#include "decode/stop_search.h"

// A run of "%HH" escapes decoded ahead, a vector of input at a time (AVX2 where the processor
// has it, else SSE2), so that a reader takes its bytes one by one instead of parsing three
// input bytes for each. The ways are those of the stop search, with a scalar twin that the
// tests and the fuzzer compare them with.

// The most escapes decoded ahead; a run that fills them is read escape by escape.
constexpr int kMaxDecodedEscapes = 64;
// Room past the last byte that the vector ways may overwrite.
constexpr int kDecodedEscapesSlack = 16;

// What a reader took of a run's decoded bytes, counted in the input's bytes.
constexpr ReaderResult InInputBytes(ReaderResult decoded) {
    return {decoded.consumed * kEscapeBytes, decoded.produced};
}

// Decodes the escapes ("%" and two hex digits of either case) that follow one another from p,
// before end, at most kMaxDecodedEscapes of them, into bytes, which has room for
// kMaxDecodedEscapes + kDecodedEscapesSlack. Returns their number; bytes past it may be
// overwritten.
int DecodeEscapeRun(const unsigned char* p, const unsigned char* end, unsigned char* bytes);

// The same by one way, for the tests: a way the processor lacks decodes as the scalar one does.
int DecodeEscapeRunWith(StopSearch search, const unsigned char* p, const unsigned char* end,
                        unsigned char* bytes);
