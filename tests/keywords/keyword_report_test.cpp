/*
 * Checks how keyword counts become a ranked report: `MakeKeywordReport` keeps the top entries,
 * `RenderKeywordTable` lays them out for a terminal of a given width, `RenderKeywordLines` writes
 * tab-separated lines, and `EncodeReport` converts the text for the system's encoding. Ranking is
 * by count descending with ties in byte order, and `RankKeywords` must give the same order with or
 * without helper threads.
 */
#include "keywords/keyword_report.h"

#include <gtest/gtest.h>

#include <string>

#include "decode/output_encoding.h"
#include "tests/keywords/keywords_test_support.h"

namespace {

// The eight counts add up to 30, the same as `parameters`, so every share is count over 30: 12
// gives 40.0%.
KeywordCounts SomeCounts() {
    KeywordCounts counts;
    const std::pair<const char*, int64_t> phrases[] = {
        {"ケーブル", 12}, {"usb ケーブル", 5},
        {"usb", 5},       {"αβ", 2},
        {"tab\x1bx", 1},  {"b", 1},
        {"a", 1},         {"very long search words here", 3}};
    for (const auto& [phrase, count] : phrases) counts.counts.Add(phrase, count);
    counts.parameters = 30;
    return counts;
}

TEST(KeywordReport, TableAtEightyColumns) {
    // A top of 50 is more than the eight phrases, so the footer has no "(top N shown)".
    const KeywordReport report = MakeKeywordReport(SomeCounts(), 1000, KeywordUnit::kPhrases, 50);
    // At 80 columns the 21 cells before the phrase, a phrase column as wide as its widest phrase
    // (27) and two spaces leave 30 cells of bar for the top count. Smaller counts are scaled from
    // it: 5 of 12 gives 12.5, shown as 13.
    EXPECT_EQ(RenderKeywordTable(report, 80, DisplayWidth(ShippedCodeTable(), false)), R"(
rank  count   share  phrases
   1     12   40.0%  ケーブル                     ##############################
   2      5   16.7%  usb                          #############
   3      5   16.7%  usb ケーブル                 #############
   4      3   10.0%  very long search words here  ########
   5      2    6.7%  αβ                           #####
   6      1    3.3%  a                            ###
   7      1    3.3%  b                            ###
   8      1    3.3%  tab\x1bx                     ###
1000 records read, 30 parameters counted, 8 distinct phrases
)" + 1);
}

TEST(KeywordReport, TableWithAmbiguousWideAndFewRows) {
    // At 40 columns only 40 - 21 - 12 - 2 = 5 cells are left for the bar.
    const KeywordReport report = MakeKeywordReport(SomeCounts(), 1000, KeywordUnit::kPhrases, 5);
    // Greek takes two cells where ambiguous characters are wide; a phrase too wide is cut.
    EXPECT_EQ(RenderKeywordTable(report, 40, DisplayWidth(ShippedCodeTable(), true)), R"(
rank  count   share  phrases
   1     12   40.0%  ケーブル      #####
   2      5   16.7%  usb           ##
   3      5   16.7%  usb ケーブル  ##
   4      3   10.0%  very long...  #
   5      2    6.7%  αβ          #
1000 records read, 30 parameters counted, 8 distinct phrases (top 5 shown)
)" + 1);
}

TEST(KeywordReport, LinesForOtherProgramsInRankThenByteOrder) {
    // A top of 0 keeps every phrase.
    const KeywordReport report = MakeKeywordReport(SomeCounts(), 1000, KeywordUnit::kPhrases, 0);
    EXPECT_EQ(RenderKeywordLines(report),
              "12\tケーブル\n5\tusb\n5\tusb ケーブル\n3\tvery long search words here\n"
              "2\tαβ\n1\ta\n1\tb\n1\ttab\x1bx\n");
}

// A prefix sorts before the longer phrase, and a space (0x20) before "!" (0x21), so "search words
// here!" follows every phrase that goes on with a space.
TEST(KeywordReport, TiesOfLongPhrasesInByteOrder) {
    // Phrases alike in their first sixteen bytes and more, one the start of another.
    KeywordCounts counts;
    for (const char* phrase :
         {"search words here and there", "search words here and", "search words here andé",
          "search words here", "search words here!", "search words here a",
          "ケーブル ケーブル ケーブル", "ケーブル ケーブル ケ"})
        counts.counts.Add(phrase, 1);
    std::string lines;
    for (const KeywordEntry& entry : RankKeywords(counts, 0)) lines += entry.phrase + "\n";
    EXPECT_EQ(lines,
              "search words here\nsearch words here a\nsearch words here and\nsearch words here "
              "and there\nsearch words here and\u00e9\nsearch words here!\nケーブル ケーブル "
              "ケ\nケーブル ケーブル ケーブル\n");
}

TEST(KeywordReport, RankingOnTwoThreadsGivesTheSameOrder) {
    // Enough phrases for two threads, the ties of each count spread over both halves, and the
    // kept entries more than, as many as and fewer than a half holds.
    KeywordCounts counts;
    // 7919 shares no factor with 9000, so each name appears once, with counts 1 to 13.
    for (int k = 0; k < 9000; ++k)
        counts.counts.Add("phrase " + std::to_string((k * 7919) % 9000), 1 + k % 13);
    const auto phrasesOf = [](const std::vector<KeywordEntry>& entries) {
        std::string lines;
        for (const KeywordEntry& entry : entries)
            lines += std::to_string(entry.count) + " " + entry.phrase + "\n";
        return lines;
    };
    // One helper thread besides the calling one. The tops 4500, 4499 and 8000 sit at, under and
    // over half of the 9000 phrases.
    HelperThreads helper(1);
    for (const size_t top : {0, 8000, 4500, 4499, 30, 1}) {
        const std::string one = phrasesOf(RankKeywords(counts, top));
        EXPECT_EQ(phrasesOf(RankKeywords(counts, top, &helper)), one) << "top " << top;
        EXPECT_EQ(one.substr(0, one.find('\n')), "13 phrase 1") << "top " << top;
    }
}

TEST(KeywordReport, EncodesForTheSystem) {
    const std::string text = "12\tケーブル😀\n";
    EXPECT_EQ(EncodeReport(text, Encoding::kUtf8, ShippedCodeTable()), text);
    // Each kana takes two bytes. The emoji has no form there and is written as its UTF-8 bytes,
    // percent-escaped.
    EXPECT_EQ(EncodeReport(text, Encoding::kShiftJis, ShippedCodeTable()),
              "12\t\x83\x50\x81\x5b\x83\x75\x83\x8b%F0%9F%98%80\n");
    EXPECT_EQ(EncodeReport(text, Encoding::kEucJp, ShippedCodeTable()),
              "12\t\xa5\xb1\xa1\xbc\xa5\xd6\xa5\xeb%F0%9F%98%80\n");
}

}  // namespace
