// zstd, through libzstd: one frame at a time; skippable frames give nothing.
#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "run/decompressor.h"

namespace {

// The largest window read, as a power of two: zstd's own default, which a frame written without
// --long stays within. A window is memory held for the whole frame.
constexpr int kWindowLogMax = 27;
constexpr uint64_t kMiB = uint64_t{1} << 20;
// A frame's header: magic, descriptor, window, dictionary id and content size at their largest.
constexpr size_t kFrameHeaderMax = 4 + 1 + 1 + 4 + 8;

// What a frame's header says of its window, by its format: the magic, the frame header
// descriptor, then the window descriptor, or for a single segment the content size after the
// dictionary's id. 0 when the header is not whole.
uint64_t WindowOf(const unsigned char* frame, size_t length) {
    constexpr size_t kDescriptor = 4;
    if (length <= kDescriptor + 1) return 0;
    const unsigned descriptor = frame[kDescriptor];
    const bool singleSegment = (descriptor & 0x20) != 0;
    if (!singleSegment) {
        const unsigned exponent = frame[kDescriptor + 1] >> 3;
        const unsigned mantissa = frame[kDescriptor + 1] & 7;
        const uint64_t base = uint64_t{1} << (10 + exponent);
        return base + base / 8 * mantissa;
    }
    static const size_t kDictionaryIdBytes[] = {0, 1, 2, 4};
    static const size_t kContentSizeBytes[] = {1, 2, 4, 8};
    const size_t at = kDescriptor + 1 + kDictionaryIdBytes[descriptor & 3];
    const size_t bytes = kContentSizeBytes[descriptor >> 6];
    if (length < at + bytes) return 0;
    uint64_t size = 0;
    for (size_t k = bytes; k-- > 0;) size = size << 8 | frame[at + k];
    return bytes == 2 ? size + 256 : size;  // two bytes hold the size less 256
}

// The smallest power of two's exponent that holds the window: zstd's --long=N.
int WindowLogFor(uint64_t window) {
    int log = 0;
    while (log < 63 && (uint64_t{1} << log) < window) ++log;
    return log;
}

class ZstdDecompressor : public Decompressor {
  public:
    ~ZstdDecompressor() override { ZSTD_freeDCtx(context_); }
    bool Init() {
        context_ = ZSTD_createDCtx();
        return context_ != nullptr &&
               !ZSTD_isError(ZSTD_DCtx_setParameter(context_, ZSTD_d_windowLogMax, kWindowLogMax));
    }

    Step Decode(Buffers* io, bool /*finish*/) override {
        const size_t headKept = KeepFrameHead(*io);
        ZSTD_inBuffer in{io->in, io->inLeft, 0};
        ZSTD_outBuffer out{io->out, io->outLeft, 0};
        const size_t result = ZSTD_decompressStream(context_, &out, &in);
        io->in += in.pos;
        io->inLeft -= in.pos;
        io->out += out.pos;
        io->outLeft -= out.pos;
        if (ZSTD_isError(result)) return Failed(ZSTD_getErrorCode(result), headKept);
        frameHeadLength_ += std::min(in.pos, headKept);
        if (result != 0) return Step::kGoOn;
        frameHeadLength_ = 0;  // 0: the frame is decoded and flushed; the next one starts
        return Step::kEnd;
    }

    const char* Refusal() const override { return refusal_; }

  private:
    // Copies what the frame's header may still need of the input, and says how much; only what
    // the library takes of it is kept, after the call.
    size_t KeepFrameHead(const Buffers& io) {
        const size_t copied = std::min(io.inLeft, sizeof frameHead_ - frameHeadLength_);
        if (copied > 0) std::memcpy(frameHead_ + frameHeadLength_, io.in, copied);
        return copied;
    }

    Step Failed(ZSTD_ErrorCode code, size_t headKept) {
        if (code == ZSTD_error_memory_allocation) return Step::kNoMemory;
        if (code != ZSTD_error_frameParameter_windowTooLarge) return Step::kCorrupt;
        // The failed call took nothing: its input still starts where the header went on.
        const uint64_t window = WindowOf(frameHead_, frameHeadLength_ + headKept);
        std::snprintf(refusal_, sizeof refusal_,
                      "the zstd data needs a window of %llu MiB, more than the %llu MiB allowed: "
                      "decompress it with zstd -d --long=%d",
                      static_cast<unsigned long long>((window + kMiB - 1) / kMiB),
                      static_cast<unsigned long long>((uint64_t{1} << kWindowLogMax) / kMiB),
                      WindowLogFor(window));
        return Step::kRefused;
    }

    ZSTD_DCtx* context_ = nullptr;
    unsigned char frameHead_[kFrameHeaderMax];  // the current frame's first bytes
    size_t frameHeadLength_ = 0;
    char refusal_[160] = "";
};

}  // namespace

std::unique_ptr<Decompressor> MakeZstdDecompressor() {
    std::unique_ptr<ZstdDecompressor> decompressor(new (std::nothrow) ZstdDecompressor);
    if (!decompressor || !decompressor->Init()) return nullptr;
    return decompressor;
}
