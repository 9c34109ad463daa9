#pragma once

// The search for the first of a few bytes, where the line decoder has a decision to make (and
// the record filter and the text scanner look). Between them the decoder only copies, so the
// search runs over most of a log's bytes: it compares a vector of bytes at a time (AVX2 where
// the processor has it, else SSE2), with a scalar twin that the tests compare it with.

// Up to four stop bytes; a set of fewer repeats one of them. With highBytes, every byte 80-FF
// is a stop too.
struct StopBytes {
    unsigned char bytes[4];
    bool highBytes = false;
    // Set by WithLowNibbleTable: byLowNibble[n] is the stop whose low four bits are n, or a byte
    // whose are not, so that one table lookup and one comparison find all four stops. A set
    // whose bytes change after it was made must leave it unset.
    bool hasLowNibbleTable = false;
    unsigned char byLowNibble[16] = {};
};

// `stops` with its low-nibble table when its bytes are ASCII with distinct low four bits (a
// byte repeated counts once), for the sets searched most, which are made once; else as it is.
constexpr StopBytes WithLowNibbleTable(StopBytes stops) {
    constexpr int kNibbles = 16;
    constexpr unsigned char kFirstHighByte = 0x80;
    for (int n = 0; n < kNibbles; ++n) stops.byLowNibble[n] = static_cast<unsigned char>(n ^ 1);
    bool taken[kNibbles] = {};
    for (const unsigned char b : stops.bytes) {
        const int n = b & (kNibbles - 1);
        if (b >= kFirstHighByte || (taken[n] && stops.byLowNibble[n] != b)) return stops;
        taken[n] = true;
        stops.byLowNibble[n] = b;
    }
    stops.hasLowNibbleTable = true;
    return stops;
}

// The union of two sets, in *joined, when it has at most four bytes; false otherwise.
bool JoinStops(const StopBytes& a, const StopBytes& b, StopBytes* joined);

// The first byte of [from, end) that is in `stops`, or end.
const unsigned char* FindStop(const unsigned char* from, const unsigned char* end,
                              const StopBytes& stops);

// FindStop that also copies the bytes before the stop to out. The copy is made vector by
// vector as the search goes, so what follows the copied bytes in out, up to
// out + (end - from), may be overwritten too.
const unsigned char* CopyUntilStop(const unsigned char* from, const unsigned char* end,
                                   unsigned char* out, const StopBytes& stops);

// CopyUntilStop's search for one set of stops, chosen once: a caller that searches the same set
// over and over skips the choice that each call of CopyUntilStop makes.
using CopySearch = const unsigned char* (*)(const unsigned char* from, const unsigned char* end,
                                            unsigned char* out, const StopBytes& stops);
CopySearch CopySearchFor(const StopBytes& stops);

// Each way of searching, for the tests: the functions above take the fastest the processor
// has. A way the processor lacks searches as the scalar one does.
enum class StopSearch { kScalar, kSse2, kAvx2 };
bool HasStopSearch(StopSearch search);
const unsigned char* FindStopWith(StopSearch search, const unsigned char* from,
                                  const unsigned char* end, const StopBytes& stops);
const unsigned char* CopyUntilStopWith(StopSearch search, const unsigned char* from,
                                       const unsigned char* end, unsigned char* out,
                                       const StopBytes& stops);
