#pragma once

// 1 when the record reaches the output: with filter "h" only page requests do, otherwise
// every record but those of the two worms ("SEARCH /\x", "GET /NULL.").
int PassesRecordFilter(const char* record, char filter);
