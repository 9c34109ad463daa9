#pragma once

#include <cstdint>
#include <string>

// The share of the log that a run has read, as the status bar shows it beside pane 0: "37%",
// rounded down (100% only once all of it is read), or "" when the log's size is unknown (-1,
// standard input) or it is empty.
std::string ShareReadText(int64_t bytesRead, int64_t totalBytes);
