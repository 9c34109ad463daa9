#include <gtest/gtest.h>

#include <string>

#include "keywords/query_parameters.h"

namespace {

bool StopsTheSearch(unsigned char c) {
    return c == '?' || c == '&' || c == '#' || c == '=' ||
           query_scan::EndsField(static_cast<char>(c));
}

// Every byte value at every place of texts around the vectors' widths: the search stops at the
// first byte a field's parameters turn on, as a search byte by byte does.
TEST(QueryScan, NextFieldByteStopsWhereAByteByByteSearchDoes) {
    for (size_t length = 1; length < 80; length += 3)
        for (size_t place = 0; place < length; ++place)
            for (unsigned c = 0; c < 256; ++c) {
                std::string text(length, 'a');
                text[place] = static_cast<char>(c);
                if (place + 1 < length) text[place + 1] = '=';
                size_t expected = 0;
                while (expected < length &&
                       !StopsTheSearch(static_cast<unsigned char>(text[expected])))
                    ++expected;
                const char* found = query_scan::NextFieldByte(text.data(), text.data() + length);
                ASSERT_EQ(static_cast<size_t>(found - text.data()), expected)
                    << "byte " << c << " at " << place << " of " << length;
            }
}

}  // namespace
