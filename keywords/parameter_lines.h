#pragma once

#include <cstddef>
#include <vector>

// The lines of a text that may hold parameters: for each line with an "=", the offsets of its
// start, of its first "=" and of its LF (the text's length for a last line without one), in
// order; and last, the number of lines in the text.
using ParameterLines = std::vector<size_t>;

// The offsets ParameterLines holds for each line.
constexpr size_t kParameterLineFields = 3;

// Finds the lines of a text of whole lines (only the last may lack its LF) that may hold
// parameters, in one pass over the text, which can be made on another thread before their
// values are found. False when memory runs out.
bool FindParameterLines(const char* text, size_t length, ParameterLines* lines);
