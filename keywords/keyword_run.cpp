#include "keywords/keyword_run.h"

BatchOutcome CountKeywordsInLog(LogSource& source, RecordFilter filter, const BatchShape& shape,
                                const BatchProgress& progress, KeywordTally* tally) {
    const ChunkWork count = [&](Chunk* chunk) {
        chunk->out.Clear();
        chunk->records = 0;
        return tally->CountText(reinterpret_cast<const char*>(chunk->in.Data()), chunk->in.Length(),
                                filter, chunk->marked ? &chunk->marks : nullptr, &chunk->records);
    };
    return VisitChunks(source, filter, shape, count, progress);
}
