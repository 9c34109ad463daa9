/*
 * Checks `FindParameterLines`, which gives, for each line holding an "=", the offsets of the
 * line's start, of its first "=" and of its end, then adds the count of all lines. A line ends at
 * its LF, so a CR before it stays in the line; a last line without an LF ends at the text's size.
 */
#include "keywords/parameter_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ParameterLines LinesOf(const std::string& text) {
    ParameterLines lines;
    EXPECT_TRUE(FindParameterLines(text.data(), text.size(), &lines));
    return lines;
}

TEST(ParameterLines, EachLineWithAnEqualsSignGivesItsStartFirstEqualsSignAndEnd) {
    struct Case {
        const char* what;
        std::string text;
        ParameterLines lines;
    };
    const Case cases[] = {
        {"empty", "", {0}},
        {"no equals sign", "a b\nc d\n", {2}},
        {"the first of several", "a=b=c\nd\n", {0, 1, 5, 2}},
        {"a line that opens with one", "x\n=y\n", {2, 2, 4, 2}},
        {"the last line without its LF", "x\nq=1", {2, 3, 5, 2}},
        {"an empty line and a lone CR", "\n\r\na=\n", {3, 4, 5, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(LinesOf(c.text), c.lines) << c.what;
}

// Lines of every length around the vectors' widths and past two of them, with the "=" at every
// place, found as a search line by line finds them.
TEST(ParameterLines, VectorEdgesChangeNothing) {
    for (size_t width = 1; width < 140; ++width) {
        std::string text;
        ParameterLines expected;
        size_t count = 0;
        // Each width gives width + 1 lines. The last one has no "=" and adds only to the count.
        for (size_t place = 0; place <= width; ++place, ++count) {
            const size_t start = text.size();
            std::string line(width, 'a');
            if (place < width) {
                line[place] = '=';
                // A second "=" right after the first checks that only the first one's offset is
                // kept.
                if (place + 1 < width) line[place + 1] = '=';
                expected.push_back(start);
                expected.push_back(start + place);
            }
            text += line + (count % 3 == 0 ? "\r\n" : "\n");
            // The end is the LF's offset whether or not a CR comes before it.
            if (place < width) expected.push_back(text.size() - 1);
        }
        text += "tail=";  // the last line, without its LF
        expected.push_back(text.size() - 5);
        expected.push_back(text.size() - 1);
        expected.push_back(text.size());
        // The lines of the loop plus the tail line.
        expected.push_back(count + 1);
        EXPECT_EQ(LinesOf(text), expected) << "lines of " << width << " bytes";
    }
}

}  // namespace
