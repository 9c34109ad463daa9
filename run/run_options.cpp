/*
 * Turns the text of --pause into milliseconds with strtoul, refusing signs, trailing characters,
 * overflow and values above kMaxPauseMs.
 */
#include "run/run_options.h"

#include <cerrno>
#include <cstdlib>

bool ParsePauseMs(const char* text, unsigned* pauseMs) {
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || text[0] == '-' || value > kMaxPauseMs)
        return false;
    *pauseMs = static_cast<unsigned>(value);
    return true;
}
