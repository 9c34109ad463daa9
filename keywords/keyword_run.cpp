#include "keywords/keyword_run.h"

BatchOutcome CountKeywordsInLog(LogSource& source, RecordFilter filter, const BatchShape& shape,
                                const BatchProgress& progress, KeywordTally* tally) {
    const ChunkWork count = [&](Chunk* chunk) {
        chunk->out.Clear();
        chunk->records = 0;
        return tally->CountText(reinterpret_cast<const char*>(chunk->in.Data()), chunk->in.Length(),
                                filter, &chunk->records, chunk->noted ? &chunk->notes : nullptr);
    };
    // The thread that reads ahead finds the lines with parameters, not the filter's marks (the
    // filter is asked only of the few lines with wanted values). Their values are left to the
    // counting thread: the reading thread's share of the work is already the larger.
    const ChunkWork noteAhead = [](Chunk* chunk) {
        return FindParameterLines(reinterpret_cast<const char*>(chunk->in.Data()),
                                  chunk->in.Length(), &chunk->notes);
    };
    return VisitChunks(source, filter, shape, count, progress, noteAhead);
}
