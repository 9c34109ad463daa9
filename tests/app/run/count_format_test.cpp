#include "app/run/count_format.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

namespace {

// The cheap formatter must give what snprintf gives, also where the buffer cuts the text.
TEST(FormatCount, AgreesWithSnprintf) {
    // The format's "%d" stands for a 64-bit count; snprintf is given the 64-bit conversion.
    const struct {
        const char* format;
        const char* wide;
    } formats[] = {{"%d records", "%" PRId64 " records"},
                   {"no count", "no count"},
                   {"count %d", "count %" PRId64},
                   {"", ""}};
    const int64_t values[] = {0,         7,        -12, 2147483647, 2147483648, -2147483647 - 1,
                              INT64_MAX, INT64_MIN};
    const size_t sizes[] = {1, 2, 5, 12, 64};
    for (const auto& [format, wide] : formats)
        for (int64_t value : values)
            for (size_t size : sizes) {
                char expected[64];
                char got[64];
                std::snprintf(expected, size, wide, value);
                FormatCount(got, size, format, value);
                EXPECT_EQ(std::string(got), std::string(expected))
                    << format << " " << value << " " << size;
            }
}

}  // namespace
