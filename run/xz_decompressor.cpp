// xz, through liblzma: concatenated streams and their padding are read as one, as xz reads
// them, so the only end is the file's.
#include <lzma.h>

#include <cstdint>
#include <new>

#include "run/decompressor.h"

namespace {

class XzDecompressor : public Decompressor {
  public:
    ~XzDecompressor() override { lzma_end(&stream_); }
    bool Init() { return lzma_stream_decoder(&stream_, UINT64_MAX, LZMA_CONCATENATED) == LZMA_OK; }

    Step Decode(Buffers* io, bool finish) override {
        stream_.next_in = io->in;
        stream_.avail_in = io->inLeft;
        stream_.next_out = io->out;
        stream_.avail_out = io->outLeft;
        const lzma_ret result = lzma_code(&stream_, finish ? LZMA_FINISH : LZMA_RUN);
        io->in = stream_.next_in;
        io->inLeft = stream_.avail_in;
        io->out = stream_.next_out;
        io->outLeft = stream_.avail_out;
        switch (result) {
            case LZMA_OK:
            case LZMA_BUF_ERROR:  // no progress possible now
                return Step::kGoOn;
            case LZMA_STREAM_END:
                return Step::kEnd;
            case LZMA_MEM_ERROR:
                return Step::kNoMemory;
            default:
                return Step::kCorrupt;
        }
    }

  private:
    lzma_stream stream_ = LZMA_STREAM_INIT;
};

}  // namespace

std::unique_ptr<Decompressor> MakeXzDecompressor() {
    std::unique_ptr<XzDecompressor> decompressor(new (std::nothrow) XzDecompressor);
    if (!decompressor || !decompressor->Init()) return nullptr;
    return decompressor;
}
