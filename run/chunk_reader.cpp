#include "run/chunk_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr unsigned char kEndOfText = 0x1A;  // Ctrl-Z, the old end mark of text files

}  // namespace

ChunkReader::Step ChunkReader::Next(Chunk* chunk) {
    chunk->inLength = 0;
    if (failed_) return Step::kFailed;
    // The line carried over and what follows it share the chunk's usual size; only a line
    // that long makes the chunk grow.
    if (!chunk->ReserveInput(std::max(kChunkBytes, 2 * carryLength_))) return Step::kNoMemory;
    if (carryLength_ > 0) std::memcpy(chunk->in.get(), carry_.get(), carryLength_);
    chunk->inLength = carryLength_;
    carryLength_ = 0;
    return Fill(chunk);
}

// Reads until the chunk is full and ends with a line end, or the log ends.
ChunkReader::Step ChunkReader::Fill(Chunk* chunk) {
    for (;;) {
        while (!ended_ && chunk->inLength < chunk->inCapacity) {
            const ssize_t got = source_.Read(chunk->in.get() + chunk->inLength,
                                             chunk->inCapacity - chunk->inLength);
            if (got < 0) return KeepWholeLinesOnFailure(chunk);
            ended_ = got == 0;
            chunk->inLength += static_cast<size_t>(got);
        }
        unsigned char* const bytes = chunk->in.get();
        if (ended_) {
            if (chunk->inLength > 0 && bytes[chunk->inLength - 1] == kEndOfText) --chunk->inLength;
            return chunk->inLength > 0 ? Step::kChunk : Step::kEnd;
        }
        const void* lastLf = memrchr(bytes, '\n', chunk->inLength);
        if (lastLf != nullptr) {
            const size_t kept =
                static_cast<size_t>(static_cast<const unsigned char*>(lastLf) - bytes) + 1;
            if (!KeepTail(bytes + kept, chunk->inLength - kept)) return Step::kNoMemory;
            chunk->inLength = kept;
            return Step::kChunk;
        }
        if (!chunk->ReserveInput(chunk->inCapacity * 2)) return Step::kNoMemory;  // a long line
    }
}

// The whole lines read before a failure (a compressed log cut short) are still converted; the
// failure itself comes with the next chunk.
ChunkReader::Step ChunkReader::KeepWholeLinesOnFailure(Chunk* chunk) {
    failed_ = true;
    const void* lastLf = memrchr(chunk->in.get(), '\n', chunk->inLength);
    chunk->inLength =
        lastLf == nullptr
            ? 0
            : static_cast<size_t>(static_cast<const unsigned char*>(lastLf) - chunk->in.get()) + 1;
    return chunk->inLength > 0 ? Step::kChunk : Step::kFailed;
}

bool ChunkReader::KeepTail(const unsigned char* bytes, size_t n) {
    if (n > carryCapacity_) {
        carry_.reset(new (std::nothrow) unsigned char[n]);
        if (!carry_) return false;
        carryCapacity_ = n;
    }
    if (n > 0) std::memcpy(carry_.get(), bytes, n);
    carryLength_ = n;
    return true;
}
