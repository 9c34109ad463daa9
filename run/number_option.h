#pragma once

#include <string>

// An option of a command line that takes a whole number within bounds. Both programs read
// --pause, and marovane-conv --jobs, through ParseNumberOption, so that they take the same
// values and refuse the rest in the same words.
struct NumberOption {
    const char* name;  // as messages show it: "--pause"
    const char* what;  // what the number counts, as messages say it: "milliseconds"
    unsigned least;
    unsigned most;
};

// The wait after each record, in milliseconds.
constexpr NumberOption kPauseOption = {"--pause", "milliseconds", 0, 60000};
// The converting threads of marovane-conv.
constexpr NumberOption kJobsOption = {"--jobs", "a number", 1, 1024};

// Reads an option's value: a whole number in decimal, from option.least to option.most. False for
// anything else, and for no value at all (text null); *error, when given, then says what the
// option wants and, when it was given one, what it got ("--pause wants milliseconds from 0 to
// 60000, not 'soon'").
bool ParseNumberOption(const NumberOption& option, const char* text, unsigned* value,
                       std::string* error = nullptr);
