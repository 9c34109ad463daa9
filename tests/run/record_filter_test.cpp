/*
 * Compares PassesRecordFilter and the buffer-wide FindFilterMarks/BufferRecordFilter pair with
 * plain substring searches. kDropWorms refuses a record holding either worm marker. kPagesOnly
 * keeps only a record holding a page marker. Records are built so that markers fall at every
 * offset, at lengths around vector widths, beside near-misses and bytes shared with the markers. A
 * buffer of lines must get, record by record, the verdict each record gets alone.
 */
#include "run/record_filter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The filter must agree with a plain substring search wherever a marker stands.
bool ContainsPlainly(const std::string& record, const char* marker) {
    return record.find(marker) != std::string::npos;
}

TEST(RecordFilter, FindsMarkersAnywhereAsASubstringSearchWould) {
    const char* const dropped[] = {"SEARCH /\\x", "GET /NULL."};
    // Each filler is a piece of a marker, or holds one whole ("RSEARCH /\\x"), so joining them
    // makes overlaps and partial matches on both sides.
    const std::string fillers[] = {
        "", "U", "R", "\\", "GET /NULL", "SEARCH /\\", "xx U \\ NULL.", "RSEARCH /\\x"};
    for (const char* marker : dropped)
        for (const std::string& before : fillers)
            for (const std::string& after : fillers) {
                const std::string record = before + marker + after;
                EXPECT_EQ(
                    PassesRecordFilter(record.data(), record.size(), RecordFilter::kDropWorms), 0)
                    << record;
                // The cut drops the marker's first byte. A filler can still complete or hold a
                // marker, so the expected verdict comes from the plain search rather than a fixed
                // 1.
                const std::string cut = before + std::string(marker).substr(1) + after;
                EXPECT_EQ(
                    PassesRecordFilter(cut.data(), cut.size(), RecordFilter::kDropWorms),
                    !ContainsPlainly(cut, "SEARCH /\\x") && !ContainsPlainly(cut, "GET /NULL."))
                    << cut;
            }
}

// Records of every length around the vectors' widths, with a marker (or one that differs in a
// middle byte, whose first and last bytes are right) at every place.
TEST(RecordFilter, FindsMarkersAtEveryPlaceOfRecordsOfAnyLength) {
    const std::string markers[] = {"SEARCH /\\x", "GET /NULL."};
    for (size_t length = 10; length < 110; ++length)
        for (const std::string& marker : markers)
            for (size_t place = 0; place + marker.size() <= length; ++place) {
                std::string record(length, 'G');
                // Every third byte cycles through '.', 'x', 'S' (k = 0, 3, 6 give k % 9 / 3 = 0,
                // 1, 2), the rest being 'G'. These bytes begin or end the markers, so checks on
                // first and last bytes keep hitting while the background never spells a marker.
                for (size_t k = 0; k < length; k += 3) record[k] = ".xS"[k % 9 / 3];
                std::string nearly = marker;
                // Both markers are ten bytes long, so index 5 breaks the 'H' of "SEARCH" or the
                // 'N' of "NULL".
                nearly[marker.size() / 2] = '_';
                // replace changes the record in place. The next call overwrites the same span with
                // the broken marker, so the second check sees no marker at all.
                EXPECT_EQ(PassesRecordFilter(record.replace(place, marker.size(), marker).data(),
                                             length, RecordFilter::kDropWorms),
                          0)
                    << record;
                EXPECT_EQ(PassesRecordFilter(record.replace(place, marker.size(), nearly).data(),
                                             length, RecordFilter::kDropWorms),
                          1)
                    << record;
            }
}

// Page markers are matched by exact bytes: upper case, a query string or a missing "HTTP/" slash
// must not pass, while "H/ HTTP/" passes through the "/ HTTP/" marker alone.
TEST(RecordFilter, KeepsPageRequestsOnlyWithTheHtmlFilter) {
    const struct {
        const char* record;
        int passes;
    } cases[] = {
        {"GET /index.html HTTP/1.1", 1},
        {"GET / HTTP/1.0", 1},
        {"GET /a.htm HTTP/1.0", 1},
        {"GET /a.shtml HTTP/1.0", 1},
        {"GET /favicon.ico HTTP/1.1", 1},
        {"GET /a.gif HTTP/1.1", 0},
        {"GET /a.HTML HTTP/1.1", 0},
        {"GET /a.html?x=1 HTTP/1.1", 0},
        {".html HTTP", 0},
        {"", 0},
        {"H/ HTTP/", 1},
        {"GET /a.htm HTTP", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PassesRecordFilter(c.record, std::strlen(c.record), RecordFilter::kPagesOnly),
                  c.passes)
            << c.record;
}

// Records longer than a vector, thick with the page markers' rare bytes in other company
// ("KHTML", "rv:"), with a page marker (or one with a byte changed next to its rare byte) at
// every place: kept as a substring search would keep them, whole and in a buffer of lines.
TEST(RecordFilter, FindsPageMarkersAtEveryPlaceOfLongRecords) {
    const std::string markers[] = {"GET /favicon.ico", ".html HTTP/", ".htm HTTP/", ".shtml HTTP/",
                                   "/ HTTP/"};
    const auto isPage = [&](const std::string& record) {
        for (const std::string& marker : markers)
            if (record.find(marker) != std::string::npos) return 1;
        return 0;
    };
    for (const size_t length : {33, 40, 64, 65, 97, 130}) {
        for (const std::string& marker : markers) {
            for (size_t place = 0; place + marker.size() <= length; ++place) {
                std::string record(length, 'v');
                // Every fourth byte is 'K' when k % 8 is 0 and 'H' otherwise, over a background of
                // 'v'.
                for (size_t k = 0; k < length; k += 4) record.replace(k, 1, k % 8 ? "H" : "K");
                for (const bool whole : {true, false}) {
                    std::string text = marker;
                    // Changes the byte just before the marker's first 'v' or 'H' to 'K'. In "GET
                    // /favicon.ico" the 'v' is at index 7, so the 'a' at index 6 becomes 'K'. In
                    // "/ HTTP/" the space at index 1 does.
                    if (!whole) text[marker.find_first_of("vH") - 1] = 'K';
                    std::string r = record;
                    r.replace(place, text.size(), text);
                    EXPECT_EQ(PassesRecordFilter(r.data(), r.size(), RecordFilter::kPagesOnly),
                              isPage(r))
                        << r;
                    // Two copies joined by a newline: the marks found over the buffer must cover
                    // both copies or neither.
                    const std::string lines = r + "\n" + r;
                    FilterMarks marks;
                    ASSERT_TRUE(FindFilterMarks(lines.data(), lines.size(),
                                                RecordFilter::kPagesOnly, &marks));
                    EXPECT_EQ(marks.size(), isPage(r) ? 2U : 0U) << r;
                }
            }
        }
    }
}

// Over a buffer of lines, record by record, the filter must say what it says of each alone.
TEST(RecordFilter, AgreesRecordByRecordOverABufferOfLines) {
    // "SEARCH /\\" and "x\n" split a worm marker across a line end, so neither record may be
    // refused for it. The last line has no line end.
    const std::string lines[] = {"GET /index.html HTTP/1.1\n",
                                 "GET /a.gif HTTP/1.1\n",
                                 "SEARCH /\\x90 HTTP/1.1\n",
                                 "\n",
                                 "GET /NULL.printer HTTP/1.0\n",
                                 "GET /NULL.\n",
                                 "GET / HTTP/1.0\n",
                                 "x GET /NULL\n",
                                 ".printer GET /favicon.ico\n",
                                 "SEARCH /\\",
                                 "x\n",
                                 "HHH/ HTTP/ GET /NULL.\n",
                                 "last .htm HTTP/"};
    std::string buffer;
    for (const std::string& line : lines) buffer += line;
    for (const RecordFilter filter : {RecordFilter::kDropWorms, RecordFilter::kPagesOnly}) {
        FilterMarks marks;
        ASSERT_TRUE(FindFilterMarks(buffer.data(), buffer.size(), filter, &marks));
        // The marks are found once over the whole buffer and then asked about each record in turn.
        BufferRecordFilter byBuffer(buffer.data(), marks, filter);
        for (size_t at = 0; at < buffer.size();) {
            const size_t lf = buffer.find('\n', at);
            // A record runs through its LF, or to the buffer's end when no LF follows, so the
            // unterminated last line is checked too.
            const size_t next = lf == std::string::npos ? buffer.size() : lf + 1;
            const char* record = buffer.data() + at;
            EXPECT_EQ(byBuffer.Passes(record, next - at),
                      PassesRecordFilter(record, next - at, filter))
                << buffer.substr(at, next - at) << " filter " << static_cast<int>(filter);
            at = next;
        }
    }
}

}  // namespace
