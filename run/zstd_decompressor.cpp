// zstd, through libzstd: one frame at a time; skippable frames give nothing.
#include <zstd.h>
#include <zstd_errors.h>

#include <new>

#include "run/decompressor.h"

namespace {

class ZstdDecompressor : public Decompressor {
  public:
    ~ZstdDecompressor() override { ZSTD_freeDCtx(context_); }
    bool Init() {
        context_ = ZSTD_createDCtx();
        return context_ != nullptr;
    }

    Step Decode(Buffers* io, bool /*finish*/) override {
        ZSTD_inBuffer in{io->in, io->inLeft, 0};
        ZSTD_outBuffer out{io->out, io->outLeft, 0};
        const size_t result = ZSTD_decompressStream(context_, &out, &in);
        io->in += in.pos;
        io->inLeft -= in.pos;
        io->out += out.pos;
        io->outLeft -= out.pos;
        if (ZSTD_isError(result))
            return ZSTD_getErrorCode(result) == ZSTD_error_memory_allocation ? Step::kNoMemory
                                                                             : Step::kCorrupt;
        return result == 0 ? Step::kEnd : Step::kGoOn;  // 0: the frame is decoded and flushed
    }

  private:
    ZSTD_DCtx* context_ = nullptr;
};

}  // namespace

std::unique_ptr<Decompressor> MakeZstdDecompressor() {
    std::unique_ptr<ZstdDecompressor> decompressor(new (std::nothrow) ZstdDecompressor);
    if (!decompressor || !decompressor->Init()) return nullptr;
    return decompressor;
}
