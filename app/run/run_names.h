#pragma once

#include "app/run/run_messages.h"

// The log's name ("folder\name") and the output's ("folder\name.txt"), CP932 byte strings.
struct RunNames {
    char szLog[kNameBufferSize];
    char szOutput[kNameBufferSize];
};

// Builds both names. False when they do not fit the name buffers: a name is never cut short.
bool BuildRunNames(const char* folder, const char* logName, RunNames* names);
