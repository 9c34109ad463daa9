// xz, and lzma alone (xz's older format), through liblzma: one stream at a time, so that bytes
// after the last stream are told from a damaged one, as for the other formats.
#include <lzma.h>

#include <cstdint>
#include <new>

#include "run/decompressor.h"

namespace {

// xz pads a stream with NULs, four at a time.
constexpr size_t kXzPaddingUnit = 4;

using DecoderInit = lzma_ret (*)(lzma_stream* stream);

lzma_ret InitXz(lzma_stream* stream) { return lzma_stream_decoder(stream, UINT64_MAX, 0); }
lzma_ret InitLzma(lzma_stream* stream) { return lzma_alone_decoder(stream, UINT64_MAX); }

class XzDecompressor : public Decompressor {
  public:
    XzDecompressor(DecoderInit init, bool padded) : init_(init), padded_(padded) {}
    ~XzDecompressor() override { lzma_end(&stream_); }
    bool Init() { return init_(&stream_) == LZMA_OK; }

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
                return Init() ? Step::kEnd : Step::kNoMemory;  // ready for the next stream
            case LZMA_MEM_ERROR:
                return Step::kNoMemory;
            default:
                return Step::kCorrupt;
        }
    }

    size_t PaddingAt(const unsigned char* in, size_t length) const override {
        if (!padded_) return 0;
        size_t zeros = 0;
        while (zeros < length && in[zeros] == 0) ++zeros;
        return zeros - zeros % kXzPaddingUnit;
    }

  private:
    DecoderInit init_;
    bool padded_;
    lzma_stream stream_ = LZMA_STREAM_INIT;
};

std::unique_ptr<Decompressor> MakeDecompressor(DecoderInit init, bool padded) {
    std::unique_ptr<XzDecompressor> decompressor(new (std::nothrow) XzDecompressor(init, padded));
    if (!decompressor || !decompressor->Init()) return nullptr;
    return decompressor;
}

}  // namespace

std::unique_ptr<Decompressor> MakeXzDecompressor() { return MakeDecompressor(InitXz, true); }
std::unique_ptr<Decompressor> MakeLzmaDecompressor() { return MakeDecompressor(InitLzma, false); }
