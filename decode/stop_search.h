#pragma once

// The search for the bytes where the line decoder has a decision to make. Between them it only
// copies, so the search runs over most of a log's bytes: it compares a vector of bytes at a
// time (AVX2 where the processor has it, else SSE2), with a scalar twin that the tests compare
// it with.

// Up to four stop bytes; a set of fewer repeats one of them.
struct StopBytes {
    unsigned char bytes[4];
};

// Copies the bytes of [from, end) before the first that is in `stops` to out and returns that
// byte's place, or end. The copy is made vector by vector as the search goes, so what follows
// the copied bytes in out, up to out + (end - from), may be overwritten too.
const unsigned char* CopyUntilStop(const unsigned char* from, const unsigned char* end,
                                   unsigned char* out, const StopBytes& stops);

// Each way of searching, for the tests: CopyUntilStop takes the fastest the processor has.
enum class StopSearch { kScalar, kSse2, kAvx2 };
bool HasStopSearch(StopSearch search);
const unsigned char* CopyUntilStopWith(StopSearch search, const unsigned char* from,
                                       const unsigned char* end, unsigned char* out,
                                       const StopBytes& stops);
