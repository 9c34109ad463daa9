#pragma once

#include "keywords/keyword_settings.h"
#include "keywords/keyword_tally.h"
#include "run/batch_engine.h"
#include "run/log_source.h"

// Reads a whole log as a conversion does (in chunks, on shape.jobs threads, through the record
// filter `filter`) and counts the raw values of its records' wanted parameters in `tally`. The
// outcome's records are the records read.
BatchOutcome CountKeywordsInLog(LogSource& source, RecordFilter filter, const BatchShape& shape,
                                const BatchProgress& progress, KeywordTally* tally);
