#pragma once

#include <cstdint>
#include <string>

// How a front-end runs the conversion, beside the settings of the form.
struct RunOptions {
    // The pause after converting each record that reaches the output, before it is written and
    // counted; 0 for none. The window waits it on a timer, answering keys meanwhile.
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

// How the last run ended.
enum class RunOutcome { kNone, kRunning, kSucceeded, kFailed };
