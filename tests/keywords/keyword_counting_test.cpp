/*
 * Checks which search phrases KeywordTally takes from log lines. Each test builds log text, counts
 * it through CountIn or a tally of its own, and compares the phrase counts with a map of expected
 * ones. Values escaped in UTF-8, Shift_JIS, EUC-JP or half width must normalise to one phrase.
 * Settings choose the unit, the sources and the parameter names, and the record filter drops
 * lines. Counting with lines found ahead, or reading phrases on helper threads, must not change a
 * count.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "keywords/keyword_tally.h"
#include "tests/keywords/keywords_test_support.h"

namespace {

using Counts = std::map<std::string, int64_t>;

// Returns each phrase's count halved. The text is counted twice into one tally, so a phrase seen
// once holds 2 and maps to 1. The records counter adds up across both calls and is not checked
// here.
Counts CountIn(const std::string& text, const KeywordSettings& settings = {},
               RecordFilter filter = RecordFilter::kDropWorms) {
    int64_t records = 0;
    KeywordTally tally(ShippedCodeTable(), settings);
    // Counted twice, as two chunks: the values seen before count without being read again.
    EXPECT_TRUE(tally.CountText(text.data(), text.size(), filter, &records));
    EXPECT_TRUE(tally.CountText(text.data(), text.size(), filter, &records));
    KeywordCounts counts = tally.Phrases();
    Counts halves;
    counts.counts.ForEach(
        [&](std::string_view phrase, int64_t count) { halves[std::string(phrase)] = count / 2; });
    return halves;
}

// One table row: a label printed on failure, the log text, and the phrases it must give after
// CountIn's halving.
struct PhraseCase {
    const char* what;
    std::string line;
    Counts phrases;
};

// ケーブル ("cable") as browsers escape it in each encoding, and in half width.
const std::string kCableUtf8 = "%E3%82%B1%E3%83%BC%E3%83%96%E3%83%AB";
const std::string kCableSjis = "%83%50%81%5B%83%75%83%8B";
const std::string kCableEuc = "%A5%B1%A1%BC%A5%D6%A5%EB";
const std::string kCableHalfWidth = "%EF%BD%B9%EF%BD%B0%EF%BE%8C%EF%BE%9E%EF%BE%99";
const std::string kUsbFullWidth = "%EF%BC%B5%EF%BC%B3%EF%BC%A2";
const std::string kIdeographicSpace = "%E3%80%80";

// A combined-log request line for target, ending in LF, so that cases can be joined into a log of
// several lines.
std::string Request(const std::string& target) {
    return "192.0.2.1 - - [10/Oct/2026:13:55:36 +0900] \"GET " + target +
           " HTTP/1.1\" 200 512 \"-\" \"Mozilla/5.0\"\n";
}

TEST(KeywordCounting, ParameterLinesGiveTheirPhrases) {
    const PhraseCase cases[] = {
        {"UTF-8", Request("/search?q=" + kCableUtf8), {{"ケーブル", 1}}},
        {"Shift_JIS", Request("/search?q=" + kCableSjis), {{"ケーブル", 1}}},
        {"EUC-JP", Request("/search?q=" + kCableEuc), {{"ケーブル", 1}}},
        {"half width", Request("/search?q=" + kCableHalfWidth), {{"ケーブル", 1}}},
        {"full width and case",
         Request("/search?keyword=" + kUsbFullWidth + "+USB+Usb"),
         {{"usb usb usb", 1}}},
        {"U+3000 and runs of spaces",
         Request("/search?q=" + kIdeographicSpace + "usb" + kIdeographicSpace + "++%20" +
                 kCableUtf8 + kIdeographicSpace),
         {{"usb ケーブル", 1}}},
        {"kept printable escapes", Request("/?s=%55%53%42%20cable"), {{"usb cable", 1}}},
        {"an escaped % stays", Request("/?s=100%2541"), {{"100%41", 1}}},
        {"control escapes are spaces", Request("/?s=a%00b%1Fc%7F"), {{"a b c", 1}}},
        {"escapes no reader takes", Request("/?s=ab%E3%FF"), {{"ab%e3%ff", 1}}},
        {"a letter and its combining mark", Request("/?q=CAFE%CC%81+e%CC%81"), {{"café é", 1}}},
        {"digits only", Request("/?p=123") + Request("/?q=2026+10"), {}},
        {"digits among words", Request("/?q=iphone+15"), {{"iphone 15", 1}}},
        {"names not in the list", Request("/?id=usb&Q=usb&qq=usb&=usb"), {}},
        {"? inside a value", Request("/search?q=what?s=x"), {{"what?s=x", 1}}},
        {"escaped &", Request("/search?q=a%26b&page=2&s=c"), {{"a&b", 1}, {"c", 1}}},
        {"no = and a fragment", Request("/search?q&s=usb#top&k=no"), {{"usb", 1}}},
        {"a referrer's query", Request("/") + "x \"https://www.google.co.jp/search?q=usb\"\n", {}},
        {"W3C query field", "2026-10-10 04:55:36 GET /search q=usb&page=2 200\r\n", {{"usb", 1}}},
        {"LTSV", "time:x\turi:/search?q=usb\treferer:-\n", {{"usb", 1}}},
        {"JSON lines",
         R"({"request":"GET /?s=usb HTTP/1.1","referer":"https://a.jp/?q=x"})",
         {{"usb", 1}}},
        {"JIS and CP932 twins", Request("/?q=%81%60") + Request("/?q=%EF%BD%9E"), {{"~", 2}}},
        {"an escape cut at the line end", "GET /?q=usb%E", {{"usb%e", 1}}},
        {"raw bytes", Request("/?q=\x83\x50\xff"), {{"%83p%ff", 1}}},
    };
    // Each case's line is counted on its own; an empty map means the line must give no phrase at
    // all.
    for (const PhraseCase& c : cases) EXPECT_EQ(CountIn(c.line), c.phrases) << c.what;
}

TEST(KeywordCounting, OneSearchCountsOnceWhateverItsForm) {
    // Five requests give one phrase counted 5: three encodings, half width, and one on another
    // path. The phrase does not depend on the path.
    const std::string log = Request("/search?q=" + kCableSjis) + Request("/search?q=" + kCableEuc) +
                            Request("/search?q=" + kCableUtf8) +
                            Request("/search?q=" + kCableHalfWidth) + Request("/?q=" + kCableUtf8);
    EXPECT_EQ(CountIn(log), (Counts{{"ケーブル", 5}}));
}

TEST(KeywordCounting, WordsSplitPhrasesAtTheirSpaces) {
    KeywordSettings words;
    words.unit = KeywordUnit::kWords;
    // With words as the unit, the first line gives usb once and the cable word once, and the
    // second line adds the cable word again, so it reaches 2.
    const std::string log = Request("/?q=USB+" + kCableSjis) + Request("/?q=" + kCableUtf8);
    EXPECT_EQ(CountIn(log, words), (Counts{{"usb", 1}, {"ケーブル", 2}}));
}

TEST(KeywordCounting, SourcesAndNamesChooseTheParameters) {
    const std::string log =
        "\"GET /search?q=here&tag=mine HTTP/1.1\" 200 1 "
        "\"https://search.yahoo.co.jp/search?p=there&q=elsewhere\"\n";
    KeywordSettings settings;
    // Default settings read only the request's parameters: q gives here, and tag is not among the
    // names taken.
    EXPECT_EQ(CountIn(log, settings), (Counts{{"here", 1}}));
    settings.from = KeywordSource::kReferrers;
    // From referrers, both p and q are taken, and the request's q is not.
    EXPECT_EQ(CountIn(log, settings), (Counts{{"there", 1}, {"elsewhere", 1}}));
    settings.from = KeywordSource::kAll;
    // Setting names replaces the default list. With all sources, q is skipped in both places,
    // while tag and p give mine and there.
    settings.names = {"tag", "p"};
    EXPECT_EQ(CountIn(log, settings), (Counts{{"mine", 1}, {"there", 1}}));
    // Names of 63 bytes and more, and names that start alike, told apart whatever their length.
    const std::string longName(70, 'n');
    // Only the full 70-byte name and pa match. Its 69- and 63-byte suffixes give nothing, and so
    // does page, which starts with pa.
    settings.names = {longName, "pa"};
    EXPECT_EQ(CountIn("GET /?" + longName + "=one&" + longName.substr(1) + "=two&" +
                          longName.substr(7) + "=three&page=3&pa=four\n",
                      settings),
              (Counts{{"one", 1}, {"four", 1}}));
}

TEST(KeywordCounting, TheRecordFilterDecides) {
    // The default filter drops the second line as a worm.
    const std::string log = Request("/?q=usb") + "SEARCH /\\x90\\x90 ?q=worm\n";
    EXPECT_EQ(CountIn(log), (Counts{{"usb", 1}}));
    // Page requests only: a request with a query is no page.
    EXPECT_EQ(CountIn(log, {}, RecordFilter::kPagesOnly), Counts{});
}

TEST(KeywordCounting, LinesFoundAheadCountAsTheOthers) {
    // Lines with and without values, worms among them, and a last line without its LF.
    std::string log;
    // Each round adds two requests, a worm when k is a multiple of 9 (5 in all) and a page when k
    // is a multiple of 5 (8 in all). With the last line, which has no LF, that makes 80 + 5 + 8 +
    // 1 = 94 records.
    for (int k = 0; k < 40; ++k) {
        log += Request("/?q=w" + std::to_string(k % 7) + "&p=1") + Request("/index.html");
        if (k % 9 == 0) log += "SEARCH /\\x90 ?q=worm" + std::to_string(k) + "\n";
        if (k % 5 == 0)
            log += "\"GET / HTTP/1.1\" 200 1 s=page" + std::to_string(k % 3) + "\n";  // a page
    }
    log += "GET /?q=last";
    const KeywordSettings settings;
    for (const RecordFilter filter : {RecordFilter::kDropWorms, RecordFilter::kPagesOnly}) {
        // When ahead is true, the tally gets the lines FindParameterLines found, and these must
        // give the same counts as the pass without them.
        const auto countsOf = [&](bool ahead) {
            KeywordTally tally(ShippedCodeTable(), settings);
            ParameterLines lines;
            EXPECT_TRUE(FindParameterLines(log.data(), log.size(), &lines));
            int64_t records = 0;
            EXPECT_TRUE(tally.CountText(log.data(), log.size(), filter, &records,
                                        ahead ? &lines : nullptr));
            EXPECT_EQ(records, 40 * 2 + 5 + 8 + 1);
            Counts counts;
            tally.Phrases().counts.ForEach([&](std::string_view phrase, int64_t count) {
                counts[std::string(phrase)] = count;
            });
            return counts;
        };
        const Counts counted = countsOf(false);
        EXPECT_EQ(countsOf(true), counted);
        // Dropping worms leaves w0 to w6, page0 to page2 and last, 7 + 3 + 1 = 11 phrases. Pages
        // only leaves 3.
        EXPECT_EQ(counted.size(), filter == RecordFilter::kDropWorms ? 11U : 3U)
            << static_cast<int>(filter);
    }
}

TEST(KeywordCounting, ThreadsReadingThePhrasesGiveTheSameCounts) {
    // Enough distinct values for the phrases to be read on several threads, and counted in
    // several batches, some of which normalise to one phrase from different threads' shares.
    std::string log;
    // The value is k % 2500, with USB in either case and the cable value in either encoding, so
    // each number normalises to one phrase. That gives 2500 phrases, each from 2 or 3 of the 6000
    // requests.
    for (int k = 0; k < 6000; ++k)
        log += Request("/search?q=" + std::to_string(k % 2500) + (k % 3 == 0 ? "+USB" : "+usb") +
                       (k % 2 == 0 ? kCableSjis : kCableUtf8));
    const auto phrasesOn = [&](unsigned threads, KeywordUnit unit) {
        KeywordSettings settings;
        settings.unit = unit;
        KeywordTally tally(ShippedCodeTable(), settings);
        int64_t records = 0;
        EXPECT_TRUE(tally.CountText(log.data(), log.size(), RecordFilter::kDropWorms, &records));
        EXPECT_EQ(records, 6000);
        // threads - 1 helpers, since the caller runs the first share itself.
        HelperThreads helpers(threads - 1);
        const KeywordCounts counts = tally.Phrases(&helpers);
        EXPECT_EQ(counts.parameters, 6000);
        Counts phrases;
        counts.counts.ForEach(
            [&](std::string_view phrase, int64_t count) { phrases[std::string(phrase)] = count; });
        return phrases;
    };
    const Counts one = phrasesOn(1, KeywordUnit::kPhrases);
    EXPECT_EQ(one.size(), 2500U);
    // The value 0 comes from k = 0, 2500 and 5000, hence 3.
    EXPECT_EQ(one.at("0 usbケーブル"), 3);
    EXPECT_EQ(phrasesOn(3, KeywordUnit::kPhrases), one);
    // Words: each value's words are counted with the count of its value.
    const Counts words = phrasesOn(1, KeywordUnit::kWords);
    // The 2500 numbers plus the one word "usbケーブル", which every request holds, so that word's
    // count is 6000.
    EXPECT_EQ(words.size(), 2501U);
    EXPECT_EQ(words.at("usbケーブル"), 6000);
    EXPECT_EQ(words.at("0"), 3);
    // 2499 comes only from k = 2499 and 4999, since 7499 is past 6000.
    EXPECT_EQ(words.at("2499"), 2);
    EXPECT_EQ(phrasesOn(3, KeywordUnit::kWords), words);
}

}  // namespace
