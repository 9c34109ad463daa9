#pragma once

#include <cstdint>
#include <string>

// How a front-end runs the conversion, beside the settings of the form.
struct RunOptions {
    // The pause after decoding a record, repeated while the decoder has not finished. 0 never
    // sleeps but still checks.
    unsigned pauseMs = 200;
    // Hand every record to the system as soon as it is written, so other readers of the output
    // see it at once. Off, records go out in 64 KiB blocks and at the end of the run.
    bool flushEveryRecord = true;
    // The code table file; empty: "CodeTable.txt" in the current directory, else the copy
    // installed with the program.
    std::string codeTablePath;
    // The output as a path of this system; empty: the log's name with ".txt" appended,
    // beside it.
    std::string outputPath;
    // Where the record counter starts: lets a test reach counts past 2^31 without 2^31 records.
    int64_t recordCounterStart = 0;
};

// The longest pause a front-end accepts, in milliseconds.
constexpr unsigned kMaxPauseMs = 60000;

// Reads the value of a command line's --pause: whole milliseconds from 0 to kMaxPauseMs. False
// for anything else, and for no value at all (text null); *error, when given, then says what
// --pause wants, for every front-end in the same words.
bool ParsePauseMs(const char* text, unsigned* pauseMs, std::string* error = nullptr);

// How the last run ended.
enum class RunOutcome { kNone, kRunning, kSucceeded, kFailed };
