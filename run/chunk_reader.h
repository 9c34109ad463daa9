#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "run/byte_buffer.h"
#include "run/chunk_storage.h"
#include "run/log_source.h"
#include "run/log_text.h"
#include "run/record_filter.h"
#include "run/text_scanner.h"

// A piece of a log's text that holds whole lines (only the log's last may lack its line end),
// and what it converts to. Chunks are converted independently of one another.
struct Chunk {
    ByteBuffer in;
    ByteBuffer out;
    int64_t records = 0;
    // The input paused after these lines: they are to be written before it is waited for.
    bool inputPaused = false;
    // The filter marks of `in`, when they were found while it was read ahead.
    FilterMarks marks;
    bool marked = false;
    // What work done while the chunk was read ahead noted of `in`, for the work on it, when
    // `noted` (see VisitChunks).
    std::vector<size_t> notes;
    bool noted = false;
};

// Cuts a log into chunks of whole lines, about chunkBytes each (kChunkBytes unless a test asks
// for smaller ones); a longer line makes its chunk grow to hold it. The log is read as text (see
// TextScanner) as it comes in, so that NULs take no room and a chunk's lines are ready to convert.
// From a pipe or a terminal, a chunk ends early, with the whole lines it holds, when the input
// pauses: a log that comes in slowly (tail -f) is converted line by line as it comes.
class ChunkReader {
  public:
    // Every buffer's pages are faulted in when first written, which costs more than anything a
    // short log does; handing a chunk between threads costs little at this size.
    static constexpr size_t kChunkBytes = size_t{1} << 19;

    enum class Step { kChunk, kEnd, kFailed, kNoMemory };

    // A chunk's text without storage takes a piece of `storage`, when one is given.
    explicit ChunkReader(LogSource& source, size_t chunkBytes = kChunkBytes,
                         ChunkStorage* storage = nullptr)
        : source_(source), chunkBytes_(chunkBytes), storage_(storage) {}

    // Fills the chunk's input with the next lines. kFailed: source.Error() says why; the whole
    // lines read before the failure came in a chunk before it. kNoMemory loses nothing: the
    // next call tries again, once memory is freed.
    Step Next(Chunk* chunk);
    // Next, with the chunk's filter marks (chunk->marked unless memory ran out). The filter's
    // rare bytes are looked for in the same search over the log's bytes as CR and NUL, when
    // the search can take them all.
    Step Next(Chunk* chunk, RecordFilter filter);
    int64_t BytesRead() const { return source_.BytesRead(); }

  private:
    bool TakeCarry(ByteBuffer* text);
    Step Fill(ByteBuffer* text);
    bool ReadBlock(ByteBuffer* text);
    bool KeepTail(const unsigned char* bytes, size_t n);
    Step CutAtLastLine(ByteBuffer* text);
    Step KeepWholeLinesOnFailure(ByteBuffer* text);

    LogSource& source_;
    size_t chunkBytes_;
    ChunkStorage* storage_;
    LogText text_{source_};
    TextSpots spots_;        // the filter's rare bytes in the chunk's text
    bool spotting_ = false;  // while Next(chunk, filter) fills spots_
    ByteBuffer carry_;       // the start of a line the last chunk cut off
    // The carry holds whole lines too: a text that memory ran out for, read again.
    bool carryHasLines_ = false;
    bool ended_ = false;
    bool failed_ = false;
};
