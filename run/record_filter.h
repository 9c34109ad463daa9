#pragma once

#include <cstddef>

// 1 when the record (its `length` bytes, no NUL among them) reaches the output: with filter
// "h" only page requests do, otherwise every record but those of the two worms
// ("SEARCH /\x", "GET /NULL."). The markers are case-sensitive and may stand anywhere.
int PassesRecordFilter(const char* record, size_t length, char filter);
