#include "run/count_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The cheap formatter must give what snprintf gives, also where the buffer cuts the text.
TEST(FormatCount, AgreesWithSnprintf) {
    const char* const formats[] = {"%d records", "no count", "count %d", ""};
    const int values[] = {0, 7, -12, 2147483647, -2147483647 - 1};
    const size_t sizes[] = {1, 2, 5, 12, 64};
    for (const char* format : formats)
        for (int value : values)
            for (size_t size : sizes) {
                char expected[64];
                char got[64];
                std::snprintf(expected, size, format, value);
                FormatCount(got, size, format, value);
                EXPECT_EQ(std::string(got), std::string(expected))
                    << format << " " << value << " " << size;
            }
}

}  // namespace
