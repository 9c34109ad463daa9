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
        kRefused,   // the stream needs more than this reader allows; Refusal() says what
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
    // How many of the `length` bytes at `in`, between two streams, are padding that the format
    // allows there.
    virtual size_t PaddingAt(const unsigned char* /*in*/, size_t /*length*/) const { return 0; }
    // After kRefused: what the stream needs, and how to read it.
    virtual const char* Refusal() const { return nullptr; }
};

// The decoder of each format read, ready for its first stream; null when memory ran out.
std::unique_ptr<Decompressor> MakeGzipDecompressor();
std::unique_ptr<Decompressor> MakeXzDecompressor();
std::unique_ptr<Decompressor> MakeBzip2Decompressor();
std::unique_ptr<Decompressor> MakeZstdDecompressor();
std::unique_ptr<Decompressor> MakeLzmaDecompressor();
