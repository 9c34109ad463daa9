#pragma once

#include "decode/code_table.h"
#include "keywords/keyword_settings.h"
#include "keywords/keyword_tally.h"
#include "run/batch_engine.h"
#include "run/log_source.h"

// Reads a whole log as a conversion does (in chunks, on shape.jobs threads, through the record
// filter `filter`) and adds the search words of its records to `tally`. The outcome's records
// are the records read.
BatchOutcome CountKeywordsInLog(LogSource& source, char filter, const CodeTable& table,
                                const KeywordSettings& settings, const BatchShape& shape,
                                const BatchProgress& progress, KeywordTally* tally);
