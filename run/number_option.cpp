#include "run/pause_option.h"

#include <cerrno>
#include <cstdlib>

bool ParsePauseMs(const char* text, unsigned* pauseMs, std::string* error) {
    char* end = nullptr;
    errno = 0;
    const unsigned long value = text != nullptr ? std::strtoul(text, &end, 10) : 0;
    if (text == nullptr || errno != 0 || end == text || *end != '\0' || text[0] == '-' ||
        value > kMaxPauseMs) {
        if (error != nullptr)
            *error = "--pause wants milliseconds from 0 to " + std::to_string(kMaxPauseMs);
        return false;
    }
    *pauseMs = static_cast<unsigned>(value);
    return true;
}
