#include "decode/escape.h"

#include <array>

namespace {

struct ReservedRow {
    char first;
    char second;
    bool lowerCaseAccepted;
};

// The reserved escapes, in table order; the character of each row is the byte its digits name.
constexpr ReservedRow kReservedRows[] = {
    {'2', '1', false}, {'2', '2', false}, {'2', '3', false}, {'2', '4', false}, {'2', '5', false},
    {'2', '6', false}, {'2', '7', false}, {'2', '8', false}, {'2', '9', false}, {'2', 'B', true},
    {'2', 'C', true},  {'2', 'F', true},  {'3', 'A', true},  {'3', 'B', true},  {'3', 'C', true},
    {'3', 'D', true},  {'3', 'E', true},  {'3', 'F', true},  {'5', 'B', true},  {'5', 'C', true},
    {'5', 'D', true},  {'5', 'E', true},  {'6', '0', false}, {'7', 'B', true},  {'7', 'C', true},
    {'7', 'D', true},  {'7', 'E', true},  {'7', 'F', true},
};

constexpr int kDecimalDigits = 10;
using ReservedMap = std::array<std::array<bool, 256>, kDecimalDigits>;

// Every row's first digit is decimal, so a map indexed by that digit and the second byte
// answers the table's matching rule in one load.
constexpr ReservedMap BuildReservedMap() {
    ReservedMap map{};
    for (const ReservedRow& row : kReservedRows) {
        auto& seconds = map[static_cast<unsigned>(row.first - '0')];
        seconds[static_cast<unsigned char>(row.second)] = true;
        if (row.lowerCaseAccepted && row.second >= 'A' && row.second <= 'F')
            seconds[static_cast<unsigned char>(row.second - 'A' + 'a')] = true;
    }
    return map;
}

constexpr ReservedMap kReservedMap = BuildReservedMap();

}  // namespace

int IsReservedEscape(unsigned char first, unsigned char second) {
    if (first < '0' || first > '9') return 0;
    return kReservedMap[first - '0'][second] ? 1 : 0;
}
