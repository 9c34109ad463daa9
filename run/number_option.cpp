/*
 * Reads a bounded decimal option value with strtoul, refusing empty, signed, overflowing, trailing
 * or out-of-range text, and on refusal writes a message naming the option, its range and the text
 * given.
 */
#include "run/number_option.h"

#include <cerrno>
#include <cstdlib>

bool ParseNumberOption(const NumberOption& option, const char* text, unsigned* value,
                       std::string* error) {
    char* end = nullptr;
    // strtoul sets errno only on failure, so it is cleared first.
    errno = 0;
    const unsigned long number = text != nullptr ? std::strtoul(text, &end, 10) : 0;
    // strtoul would turn "-1" into the largest number.
    if (text == nullptr || errno != 0 || end == text || *end != '\0' || text[0] == '-' ||
        number < option.least || number > option.most) {
        if (error != nullptr) {
            *error = std::string(option.name) + " wants " + option.what + " from " +
                     std::to_string(option.least) + " to " + std::to_string(option.most);
            if (text != nullptr) *error += std::string(", not '") + text + "'";
        }
        return false;
    }
    *value = static_cast<unsigned>(number);
    return true;
}
