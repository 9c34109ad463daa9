// bzip2, through libbzip2: one stream at a time, as bzip2 concatenates them.
#include <bzlib.h>

#include <algorithm>
#include <climits>
#include <new>

#include "run/decompressor.h"

namespace {

// Keeps one bz_stream for all of a Decode caller's input and replaces it with a fresh one at each
// stream end, so that bzip2 streams laid end to end decode one after another through the same
// object.
class Bzip2Decompressor : public Decompressor {
  public:
    ~Bzip2Decompressor() override {
        // Only a stream that Init set up is ended; when a re-Init after a stream end fails,
        // initialised_ is false, so the stream is not ended twice.
        if (initialised_) BZ2_bzDecompressEnd(&stream_);
    }
    bool Init() {
        // The two zeros are libbzip2's verbosity and small-memory flags: quiet, with the normal
        // memory mode.
        initialised_ = BZ2_bzDecompressInit(&stream_, 0, 0) == BZ_OK;
        return initialised_;
    }

    Step Decode(Buffers* io, bool /*finish*/) override {
        stream_.next_in = reinterpret_cast<char*>(const_cast<unsigned char*>(io->in));
        // libbzip2 counts in unsigned int, so more than UINT_MAX bytes is offered in part; the
        // rest stays in io for the next call.
        stream_.avail_in = static_cast<unsigned>(std::min<size_t>(io->inLeft, UINT_MAX));
        stream_.next_out = reinterpret_cast<char*>(io->out);
        stream_.avail_out = static_cast<unsigned>(std::min<size_t>(io->outLeft, UINT_MAX));
        const unsigned inGiven = stream_.avail_in;
        const unsigned outGiven = stream_.avail_out;
        const int result = BZ2_bzDecompress(&stream_);
        // The amounts taken and written are read from how far the counts fell: 100 bytes offered
        // with 30 left moves io->in on by 70.
        io->in += inGiven - stream_.avail_in;
        io->inLeft -= inGiven - stream_.avail_in;
        io->out += outGiven - stream_.avail_out;
        io->outLeft -= outGiven - stream_.avail_out;
        switch (result) {
            case BZ_OK:
                return Step::kGoOn;
            case BZ_STREAM_END:
                // libbzip2 has no reset: a new decoder for the next stream.
                BZ2_bzDecompressEnd(&stream_);
                // The stream is zeroed so that Init starts from the same state as the member's
                // initializer.
                stream_ = bz_stream{};
                return Init() ? Step::kEnd : Step::kNoMemory;
            case BZ_MEM_ERROR:
                return Step::kNoMemory;
            // Any other result, such as a data or magic error, is reported as corrupt input.
            default:
                return Step::kCorrupt;
        }
    }

  private:
    bz_stream stream_{};
    bool initialised_ = false;
};

}  // namespace

std::unique_ptr<Decompressor> MakeBzip2Decompressor() {
    // Null is returned both when allocation fails and when Init fails.
    std::unique_ptr<Bzip2Decompressor> decompressor(new (std::nothrow) Bzip2Decompressor);
    if (!decompressor || !decompressor->Init()) return nullptr;
    return decompressor;
}
