#pragma once

#include <cstddef>
#include <vector>

#include "decode/stop_search.h"

// Where chosen bytes (besides CR and NUL) land in the text that scans write, found in the same
// search as CR and NUL: the batch engine finds its filter's rare bytes so.
struct TextSpots {
    StopBytes watched;                      // the chosen bytes
    StopBytes stops;                        // CR, NUL and the chosen bytes
    const unsigned char* origin = nullptr;  // the spots are offsets from here
    std::vector<size_t> at;                 // in the order of the text
    bool lost = false;  // some were not kept: too many of them, or no memory for them
};

// Makes the spots look for `bytes`, anew. False when they and CR and NUL are more than one
// search looks for at once, or when they hold CR, NUL or 0x1A.
bool WatchBytes(const StopBytes& bytes, TextSpots* spots);
// Adds where the watched bytes stand in the n bytes at `text`, text already.
void SpotText(const unsigned char* text, size_t n, TextSpots* spots);

// Reads a log as the original platform's text-mode streams did, a block at a time: a CR right
// before an LF is dropped (CR LF becomes LF), every other CR is kept, and a byte 0x1A is data
// except as the log's very last byte, the old end mark of text files, which is dropped. NUL
// bytes are dropped too: a record never holds one. A CR or 0x1A that ends a block is held back
// until the next block (or the end) tells what follows it.
class TextScanner {
  public:
    // Bytes held back from the last block: 0 or 1. A caller that scans in place reads the next
    // block that many bytes past where its text is to go.
    size_t Held() const { return held_ != 0 ? 1 : 0; }

    // Writes the text of the held byte and of the block's n bytes at out, and returns how many
    // bytes it wrote (at most Held() + n). out may be `in - Held()`: the text never overtakes
    // the bytes still to be read. With spots, adds where their bytes land in the text.
    size_t Scan(const unsigned char* in, size_t n, unsigned char* out, TextSpots* spots = nullptr);

    // At the log's end: writes a held CR (a lone CR is data) at out, drops a held 0x1A, and
    // returns how many bytes it wrote.
    size_t Finish(unsigned char* out);

  private:
    unsigned char held_ = 0;
};
