#pragma once

#include <cstddef>
#include <memory>

// One compressed format's decoder, wrapping the library that reads it: compressed bytes in, the
// log's bytes out, one stream (a gzip member, an xz file, a zstd frame) after the other.
class Decompressor {
  public:
    enum class Step {
        kGoOn,      // went as far as the input and the room allowed
        kEnd,       // a stream ended with this call; another may follow
        kCorrupt,   // the bytes are not of the format
        kNoMemory,  // the library could not get the memory it needed
    };

    // The decoder takes bytes from the front of `in` and writes to the front of `out`, moving
    // both on past what it took and wrote.
    struct Buffers {
        const unsigned char* in;
        size_t inLeft;
        unsigned char* out;
        size_t outLeft;
    };

    virtual ~Decompressor() = default;
    // Decodes what it can. `finish`: no input follows the bytes given.
    virtual Step Decode(Buffers* buffers, bool finish) = 0;
};

// The decoder of each format read, ready for its first stream; null when memory ran out.
std::unique_ptr<Decompressor> MakeGzipDecompressor();
std::unique_ptr<Decompressor> MakeXzDecompressor();
std::unique_ptr<Decompressor> MakeBzip2Decompressor();
std::unique_ptr<Decompressor> MakeZstdDecompressor();
