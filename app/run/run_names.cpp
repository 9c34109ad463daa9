/*
 * Joins the folder and log name with a backslash, adding ".txt" for the output name.
 */
#include "app/run/run_names.h"

#include <cstdio>

bool BuildRunNames(const char* folder, const char* logName, RunNames* names) {
    const int log = std::snprintf(names->szLog, sizeof names->szLog, "%s\\%s", folder, logName);
    const int output =
        std::snprintf(names->szOutput, sizeof names->szOutput, "%s\\%s.txt", folder, logName);
    // Only the output is checked because it is four bytes longer. For example, folder 250 + 1 +
    // name 5 + 4 = 260 leaves no room for the NUL, so the result is false.
    return log >= 0 && output >= 0 && output < kNameBufferSize;
}
