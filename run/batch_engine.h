#pragma once

#include <cstdint>
#include <functional>

#include "decode/code_table.h"
#include "run/chunk_reader.h"
#include "run/log_source.h"
#include "run/record_converter.h"

// How a batch conversion ended.
struct BatchOutcome {
    enum class Failure { kNone, kRead, kWrite, kNoMemory };
    Failure failure = Failure::kNone;
    SourceError readError;  // for kRead
    int writeErrno = 0;     // for kWrite
    int64_t records = 0;    // records converted and written
};

// How the work is spread: converting threads, and the size of the chunks they take.
struct BatchShape {
    unsigned jobs = 1;  // 1: this thread alone
    size_t chunkBytes = ChunkReader::kChunkBytes;
};

// Work done on each chunk, on any of the engine's threads, several at once and in any order.
// False when memory runs out.
using ChunkWork = std::function<bool(Chunk* chunk)>;

// Called after each piece of output is written: records so far, bytes taken from the log.
using BatchProgress = std::function<void(int64_t records, int64_t bytesRead)>;

// Converts the whole log into `outFd` with the record converter, byte for byte what the
// window's run writes for it with the same settings. The log is cut into chunks of whole lines,
// converted on `shape.jobs` threads and written in their order, so the output
// is the same for every number of jobs. Memory follows the chunk size, the number of jobs and the
// longest line.
BatchOutcome RunBatch(LogSource& source, int outFd, const RecordSettings& settings,
                      const CodeTable& table, const BatchShape& shape,
                      const BatchProgress& progress);

// Reads the whole log in chunks as RunBatch does, on `shape.jobs` threads, but hands each chunk
// to `visit` instead of converting and writing it: for reports over a log. `visit` sets the
// chunk's records; `filter` is the record filter whose marks a chunk read ahead comes with.
// `readAhead`, when given, is done on each chunk by the thread that reads a log file ahead,
// instead of the search for its marks (the chunks then come without them), to take work off
// the visiting threads: it fills the chunk's notes and returns false when memory runs out. A
// chunk comes with `noted` false when it was not done (a pipe is not read ahead), and `visit`
// then does that work itself.
BatchOutcome VisitChunks(LogSource& source, RecordFilter filter, const BatchShape& shape,
                         const ChunkWork& visit, const BatchProgress& progress,
                         const ChunkWork& readAhead = nullptr);
