/*
 * Takes the terminal's width from TIOCGWINSZ, then from a COLUMNS value of 1 to 10000, else 80.
 */
#include "cli/terminal_columns.h"

#include <sys/ioctl.h>

#include <cstdlib>

namespace {

constexpr int kDefaultColumns = 80;
constexpr long kMostColumns = 10000;

}  // namespace

int TerminalColumns(int fd) {
    struct winsize size {};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    if (const char* columns = std::getenv("COLUMNS")) {
        const long value = std::strtol(columns, nullptr, 10);
        // A non-numeric, zero, negative or larger COLUMNS value falls through to the default.
        if (value > 0 && value <= kMostColumns) return static_cast<int>(value);
    }
    return kDefaultColumns;
}
