#pragma once

#include <cstddef>
#include <memory>

#include "run/batch_chunk.h"
#include "run/log_source.h"

// Cuts a log into chunks of whole lines, about kChunkBytes each; a longer line makes its chunk
// grow to hold it. The log's last line may lack its line end; a 0x1A that is the log's very
// last byte, the old end-of-file mark, is dropped.
class ChunkReader {
  public:
    static constexpr size_t kChunkBytes = size_t{1} << 20;

    enum class Step { kChunk, kEnd, kFailed, kNoMemory };

    explicit ChunkReader(LogSource& source) : source_(source) {}

    // Fills the chunk's input with the next lines. kFailed: source.Error() says why; the whole
    // lines read before the failure came in a chunk before it.
    Step Next(Chunk* chunk);

  private:
    Step Fill(Chunk* chunk);
    bool KeepTail(const unsigned char* bytes, size_t n);
    Step KeepWholeLinesOnFailure(Chunk* chunk);

    LogSource& source_;
    std::unique_ptr<unsigned char[]> carry_;  // the start of a line the last chunk cut off
    size_t carryLength_ = 0;
    size_t carryCapacity_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};
