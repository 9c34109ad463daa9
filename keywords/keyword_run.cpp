#include "keywords/keyword_run.h"

BatchOutcome CountKeywordsInLog(LogSource& source, char filter, const CodeTable& table,
                                const KeywordSettings& settings, const BatchShape& shape,
                                const BatchProgress& progress, KeywordTally* tally) {
    const ChunkWork count = [&](Chunk* chunk) {
        chunk->out.Clear();
        chunk->records = 0;
        KeywordCounts counts;
        return CountKeywordsInText(reinterpret_cast<const char*>(chunk->in.Data()),
                                   chunk->in.Length(), filter,
                                   chunk->marked ? &chunk->marks : nullptr, table, settings,
                                   &counts, &chunk->records) &&
               tally->Add(counts);
    };
    return VisitChunks(source, filter, shape, count, progress);
}
