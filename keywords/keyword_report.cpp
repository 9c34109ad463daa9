/*
 * Builds the keyword report and renders it. MakeKeywordReport ranks the counts and totals them.
 * RenderKeywordTable lays out rank, count, share, phrase and a bar of '#' fitted to a width in
 * terminal cells, with phrases passed through DisplayWidth::Shown so controls appear escaped.
 * RenderKeywordLines gives plain tab-separated lines. EncodeReport turns the UTF-8 result into the
 * output encoding.
 */
#include "keywords/keyword_report.h"

#include <utf8proc.h>

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <limits>

#include "decode/output_encoding.h"

namespace {

constexpr int kColumnGap = 2;
constexpr int kShareCells = 6;  // "100.0%"
constexpr int kMinBarCells = 10;
constexpr int kMinPhraseCells = 12;
constexpr char kBar = '#';
constexpr char kCut[] = "...";
constexpr int kCutCells = 3;
constexpr int kMaxCharacterBytes = 4;

int Digits(int64_t n) {
    // Zero and negatives give one digit, as the loop does not run; 12345 gives 5.
    int digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

std::string RightAligned(const std::string& text, int cells) {
    // Pads by bytes, not cells; every text aligned here in the shown code is ASCII.
    const int pad = cells - static_cast<int>(text.size());
    return std::string(static_cast<size_t>(std::max(pad, 0)), ' ') + text;
}

std::string Share(int64_t count, int64_t total) {
    char text[16];
    std::snprintf(
        text, sizeof text, "%.1f%%",
        total > 0 ? 100.0 * static_cast<double>(count) / static_cast<double>(total) : 0.0);
    return text;
}

// The phrase shown in exactly `cells` cells: padded, or cut with "..." where it is wider.
std::string PhraseCell(const std::string& phrase, int cells, const DisplayWidth& width) {
    std::string shown = DisplayWidth::Shown(phrase);
    int used = width.Of(shown);
    if (used > cells) {
        // Leaves three cells for "...", then measures again, because Fitting can stop short of its
        // limit at a two-cell character. With 12 cells and a 20-cell ASCII phrase, 9 characters
        // and "..." fill exactly 12.
        shown = std::string(width.Fitting(shown, std::max(cells - kCutCells, 0))) + kCut;
        used = width.Of(shown);
    }
    return shown + std::string(static_cast<size_t>(std::max(cells - used, 0)), ' ');
}

const char* UnitName(KeywordUnit unit) { return unit == KeywordUnit::kWords ? "words" : "phrases"; }

std::string Totals(const KeywordReport& report) {
    std::string line = std::to_string(report.records) + " records read, " +
                       std::to_string(report.parameters) + " parameters counted, ";
    if (report.unit == KeywordUnit::kWords) line += std::to_string(report.total) + " words, ";
    line += std::to_string(report.distinct) + " distinct " + UnitName(report.unit);
    if (report.entries.size() < report.distinct)
        line += " (top " + std::to_string(report.entries.size()) + " shown)";
    return line + "\n";
}

}  // namespace

KeywordReport MakeKeywordReport(const KeywordCounts& counts, int64_t records, KeywordUnit unit,
                                size_t top, HelperThreads* helpers) {
    KeywordReport report;
    report.entries = RankKeywords(counts, top, helpers);
    report.unit = unit;
    report.records = records;
    report.parameters = counts.parameters;
    // The total runs over every distinct string, not only those shown, so shares are of all that
    // was counted.
    counts.counts.ForEach([&](std::string_view, int64_t count) { report.total += count; });
    report.distinct = counts.counts.Size();
    return report;
}

std::string RenderKeywordTable(const KeywordReport& report, int width, const DisplayWidth& cells) {
    // The bar scale takes the first entry's count as the largest.
    const int64_t most = report.entries.empty() ? 0 : report.entries.front().count;
    const int rankCells = std::max(4, Digits(static_cast<int64_t>(report.entries.size())));
    const int countCells = std::max(5, Digits(most));
    const int fixed = rankCells + kColumnGap + countCells + kColumnGap + kShareCells + kColumnGap;
    int longest = static_cast<int>(std::string("phrase").size());
    for (const KeywordEntry& entry : report.entries)
        longest = std::max(longest, cells.Of(DisplayWidth::Shown(entry.phrase)));
    // The phrase column is as wide as the longest phrase, narrowed to leave a bar of at least ten
    // cells but never below twelve. At width 80 with 100 rows and a top count of 12345, fixed is
    // 21, room is 47; a longest phrase of 30 cells gives a 27-cell bar.
    const int room = width - fixed - kColumnGap - kMinBarCells;
    const int phraseCells = std::min(longest, std::max(room, kMinPhraseCells));
    const int barCells = std::max(width - fixed - phraseCells - kColumnGap, 0);

    std::string table = RightAligned("rank", rankCells) + "  " + RightAligned("count", countCells) +
                        "  " + RightAligned("share", kShareCells) + "  " + UnitName(report.unit) +
                        "\n";
    int64_t rank = 0;
    for (const KeywordEntry& entry : report.entries) {
        const auto bar = static_cast<size_t>(
            std::max<int64_t>(1, (entry.count * barCells + most / 2) / std::max<int64_t>(most, 1)));
        std::string row = RightAligned(std::to_string(++rank), rankCells) + "  " +
                          RightAligned(std::to_string(entry.count), countCells) + "  " +
                          RightAligned(Share(entry.count, report.total), kShareCells) + "  " +
                          PhraseCell(entry.phrase, phraseCells, cells);
        // A width too narrow for any bar drops the bar column.
        if (barCells > 0) row += "  " + std::string(bar, kBar);
        table += row + "\n";
    }
    return table + Totals(report);
}

std::string RenderKeywordLines(const KeywordReport& report) {
    std::string lines;
    // Room for the nineteen digits of int64_t and a sign; to_chars writes no NUL, so the range
    // appended ends at ptr.
    char count[std::numeric_limits<int64_t>::digits10 + 2];
    for (const KeywordEntry& entry : report.entries) {
        const auto written = std::to_chars(count, count + sizeof count, entry.count);
        lines.append(count, written.ptr);
        lines.push_back('\t');
        lines += entry.phrase;
        lines.push_back('\n');
    }
    return lines;
}

std::string EncodeReport(const std::string& text, Encoding output, const CodeTable& table) {
    // UTF-8 output is the text as built, returned without change.
    if (output == Encoding::kUtf8) return text;
    const OutputEncoding& encoding = OutputEncodingFor(output);
    std::string out;
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    const auto* const end = p + text.size();
    while (p != end) {
        utf8proc_int32_t c = 0;
        utf8proc_ssize_t n = utf8proc_iterate(p, end - p, &c);
        unsigned char bytes[kMaxCharacterBytes];
        int produced = 0;
        // ASCII is copied as is. Another character goes through the encoding's writer. One it
        // cannot write, or a byte that is no UTF-8, is written as "%HH" per byte, an undecodable
        // byte taken alone so the loop moves on.
        if (n > 0 && c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (n > 0 &&
                   encoding.writeCodePoint(table, static_cast<unsigned>(c), bytes, &produced)) {
            out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(produced));
        } else {
            if (n <= 0) n = 1;
            for (utf8proc_ssize_t k = 0; k < n; ++k) {
                char escape[4];
                std::snprintf(escape, sizeof escape, "%%%02X", p[k]);
                out += escape;
            }
        }
        p += n;
    }
    return out;
}
