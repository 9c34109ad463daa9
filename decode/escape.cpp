#include "decode/escape.h"

#include <array>

namespace {

struct ReservedRow {
    char first;
    char second;
};

// The reserved escapes, in table order; the character of each row is the byte its digits name.
constexpr ReservedRow kReservedRows[] = {
    {'2', '1'}, {'2', '2'}, {'2', '3'}, {'2', '4'}, {'2', '5'}, {'2', '6'}, {'2', '7'},
    {'2', '8'}, {'2', '9'}, {'2', 'B'}, {'2', 'C'}, {'2', 'F'}, {'3', 'A'}, {'3', 'B'},
    {'3', 'C'}, {'3', 'D'}, {'3', 'E'}, {'3', 'F'}, {'5', 'B'}, {'5', 'C'}, {'5', 'D'},
    {'5', 'E'}, {'6', '0'}, {'7', 'B'}, {'7', 'C'}, {'7', 'D'}, {'7', 'E'}, {'7', 'F'},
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
        if (row.second >= 'A' && row.second <= 'F')  // a letter digit in either case
            seconds[static_cast<unsigned char>(row.second - 'A' + 'a')] = true;
    }
    return map;
}

constexpr ReservedMap kReservedMap = BuildReservedMap();

constexpr char kHexDigits[] = "0123456789ABCDEFabcdef";

// Only the pairs of digits are filled in: the rest stays 0, no digit.
constexpr HexPairTable BuildHexPairBytes() {
    HexPairTable bytes{};
    for (const char first : kHexDigits) {
        for (const char second : kHexDigits) {
            if (first == '\0' || second == '\0') continue;
            const auto high = static_cast<unsigned char>(first);
            const auto low = static_cast<unsigned char>(second);
            bytes[static_cast<unsigned>(high) << 8 | low] =
                static_cast<unsigned short>(HexDigitValue(high) * 16 + HexDigitValue(low) + 1);
        }
    }
    return bytes;
}

}  // namespace

constexpr HexPairTable kHexPairBytes = BuildHexPairBytes();

bool IsReservedEscape(unsigned char first, unsigned char second) {
    if (first < '0' || first > '9') return false;
    return kReservedMap[first - '0'][second];
}
