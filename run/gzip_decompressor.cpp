// gzip, through zlib: one member at a time, each ended by its trailer.
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <new>

#include "run/decompressor.h"

namespace {

constexpr int kGzipWindowBits = 15 + 16;  // the largest window, with a gzip header and trailer

class GzipDecompressor : public Decompressor {
  public:
    ~GzipDecompressor() override {
        if (initialised_) inflateEnd(&stream_);
    }
    bool Init() {
        initialised_ = inflateInit2(&stream_, kGzipWindowBits) == Z_OK;
        return initialised_;
    }

    Step Decode(Buffers* io, bool /*finish*/) override {
        stream_.next_in = const_cast<Bytef*>(io->in);
        stream_.avail_in = static_cast<uInt>(std::min<size_t>(io->inLeft, UINT_MAX));
        stream_.next_out = io->out;
        stream_.avail_out = static_cast<uInt>(std::min<size_t>(io->outLeft, UINT_MAX));
        const uInt inGiven = stream_.avail_in;
        const uInt outGiven = stream_.avail_out;
        const int result = inflate(&stream_, Z_NO_FLUSH);
        io->in += inGiven - stream_.avail_in;
        io->inLeft -= inGiven - stream_.avail_in;
        io->out += outGiven - stream_.avail_out;
        io->outLeft -= outGiven - stream_.avail_out;
        switch (result) {
            case Z_OK:
            case Z_BUF_ERROR:  // no progress possible now: more input or more room is needed
                return Step::kGoOn;
            case Z_STREAM_END:
                inflateReset(&stream_);  // for the next member
                return Step::kEnd;
            case Z_MEM_ERROR:
                return Step::kNoMemory;
            default:
                return Step::kCorrupt;
        }
    }

  private:
    z_stream stream_{};
    bool initialised_ = false;
};

}  // namespace

std::unique_ptr<Decompressor> MakeGzipDecompressor() {
    std::unique_ptr<GzipDecompressor> decompressor(new (std::nothrow) GzipDecompressor);
    if (!decompressor || !decompressor->Init()) return nullptr;
    return decompressor;
}
