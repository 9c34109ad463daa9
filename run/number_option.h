#pragma once

#include <string>

// The longest pause after each record that a front-end accepts, in milliseconds.
constexpr unsigned kMaxPauseMs = 60000;

// Reads the value of a command line's --pause: whole milliseconds from 0 to kMaxPauseMs. False
// for anything else, and for no value at all (text null); *error, when given, then says what
// --pause wants, for every front-end in the same words.
bool ParsePauseMs(const char* text, unsigned* pauseMs, std::string* error = nullptr);
