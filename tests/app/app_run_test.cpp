// A conversion started from the window, and what its status bar shows meanwhile.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/share_read.h"
#include "platform/framework/desktop.h"
#include "platform/framework/status_bar.h"
#include "tests/app/app_fixture.h"
#include "tests/support/stopped_clock.h"

namespace {

TEST_F(AppFixture, ConvertsFromTheMenu) {
    std::ofstream(dir_ + "/access_log") << "GET /s?q=%E3%81%82 HTTP/1.1\nGET /b.html HTTP/1.1\n";
    Press(Key::kHome);
    for (int k = 0; k < 40; ++k) Press(Key::kDelete);
    Type(dir_);
    Alt('F');
    Type("C");
    Settle();
    EXPECT_EQ(StatusText(), "終わりました。");
    std::ifstream out(dir_ + "/access_log.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(out), {}),
              "GET /s?q=\x82\xA0 HTTP/1.1\r\nGET /b.html HTTP/1.1\r\n");
}

TEST_F(AppFixture, ShowsTheRunsStatusTextsInTurn) {
    std::ofstream(dir_ + "/access_log") << "a\nb\n";
    Press(Key::kHome);
    for (int k = 0; k < 40; ++k) Press(Key::kDelete);
    Type(dir_);
    Alt('F');
    Type("C");
    std::vector<std::string> texts;
    while (Desktop::Get().PumpOnce(false))
        if (texts.empty() || texts.back() != StatusText()) texts.push_back(StatusText());
    const std::vector<std::string> expected = {"処理を開始しました...",
                                               "1 レコード目を処理中です...",
                                               "2 レコード目を処理中です...", "終わりました。"};
    ASSERT_GE(texts.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(texts.end() - 4, texts.end()), expected);
}

// The pause after a record is a timer of the run: the window answers a key or a click at once
// whatever the pause, and the record is written and counted when the pause is over.
TEST_F(AppFixture, AnswersKeysAndClicksDuringThePauseAfterARecord) {
    std::ofstream(dir_ + "/access_log") << "a\nq=%E3%81%82\n";
    const std::string output = dir_ + "/access_log.txt";
    const auto written = [&output] {
        std::ifstream out(output, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(out), {});
    };
    Press(Key::kHome);
    for (int k = 0; k < 40; ++k) Press(Key::kDelete);
    Type(dir_);
    Settle();
    StoppedClock clock;
    for (const unsigned pauseMs : {1u, 200u, 60000u}) {
        SCOPED_TRACE(pauseMs);
        Frame()->SetRunPause(pauseMs);
        Alt('F');
        Type("C");
        Settle();  // the first record is converted and waits for its pause
        ASSERT_EQ(StatusText(), "処理を開始しました...");

        Type("/x");  // to the folder field, which has the focus
        Settle();
        EXPECT_EQ(Settings().folder, dir_ + "/x");
        Press(Key::kBackspace);
        Press(Key::kBackspace);
        Settle();
        EXPECT_EQ(Settings().folder, dir_);
        ClickOnText("( ) EUC");
        EXPECT_EQ(Settings().records.encoding, Encoding::kEucJp);
        EXPECT_TRUE(ScreenShows("(*) EUC"));
        EXPECT_EQ(StatusText(), "処理を開始しました...");
        EXPECT_EQ(written(), "");

        clock.Advance(pauseMs - 1);
        Settle();
        EXPECT_EQ(StatusText(), "処理を開始しました...");
        clock.Advance(1);
        Settle();
        EXPECT_EQ(StatusText(), "1 レコード目を処理中です...");
        EXPECT_EQ(written(), "a\r\n");
        clock.Advance(pauseMs);
        Settle();
        EXPECT_EQ(StatusText(), "終わりました。");
        EXPECT_EQ(written(), "a\r\nq=\x82\xA0\r\n");  // in the encoding the run started with

        ClickOnText("( ) ShiftJIS");
        Press(Key::kBackTab);  // back to the folder, its text selected
        Press(Key::kEnd);
    }
}

// Without a pause a run goes on by posted messages alone, and a key typed meanwhile is answered
// before the next record.
TEST_F(AppFixture, AnswersAKeyBeforeTheNextRecordWithoutAPause) {
    std::ofstream(dir_ + "/access_log") << "a\nb\nc\n";
    Press(Key::kHome);
    for (int k = 0; k < 40; ++k) Press(Key::kDelete);
    Type(dir_);
    Settle();
    Alt('F');
    Type("C");
    Desktop& desktop = Desktop::Get();
    while (StatusText() != "1 レコード目を処理中です...") ASSERT_TRUE(desktop.PumpOnce(false));
    Type("/");
    ASSERT_TRUE(desktop.PumpOnce(false));
    EXPECT_EQ(Settings().folder, dir_ + "/");
    EXPECT_EQ(StatusText(), "1 レコード目を処理中です...");
    Settle();
    EXPECT_EQ(StatusText(), "終わりました。");
}

TEST(ShareRead, IsAPercentRoundedDownAndNothingForAnUnknownSize) {
    const struct {
        int64_t read;
        int64_t total;
        const char* text;
    } cases[] = {
        {0, 200, "0%"},
        {74, 200, "37%"},
        {199, 200, "99%"},
        {200, 200, "100%"},
        {250, 200, "100%"},  // the log grew meanwhile
        {5, -1, ""},         // standard input
        {0, 0, ""},          // an empty log
        {int64_t{1} << 40, int64_t{1} << 41, "50%"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShareReadText(c.read, c.total), c.text) << c.read;
}

// While a run goes on, the status bar shows the share of the log read beside pane 0, whose
// texts stay as they are; once the run ends the share goes.
TEST_F(AppFixture, StatusBarShowsTheShareOfTheLogRead) {
    std::ofstream(dir_ + "/access_log") << "GET /1 HTTP/1.0\nGET /2 HTTP/1.0\nGET /3 HTTP/1.0\n"
                                           "GET /4 HTTP/1.0\n";  // 4 records of 16 bytes
    Press(Key::kHome);
    for (int k = 0; k < 40; ++k) Press(Key::kDelete);
    Type(dir_);
    Alt('F');
    Type("C");
    const CStatusBar* bar = Frame()->GetStatusBar();
    std::vector<std::string> seen;
    std::string halfway;  // the status bar's row on the screen
    for (bool more = true; more;) {
        more = Desktop::Get().PumpOnce(false);
        Desktop::Get().Invalidate();
        Desktop::Get().PaintIfNeeded();
        const std::string shown = StatusText() + " " + bar->GetProgressText();
        if (seen.empty() || seen.back() != shown) seen.push_back(shown);
        if (bar->GetProgressText() == "50%")
            halfway = Desktop::Get().GetScreen().RowText(bar->GetCellRect().y);
    }
    const std::vector<std::string> expected = {
        "1 レコード目を処理中です... 25%", "2 レコード目を処理中です... 50%",
        "3 レコード目を処理中です... 75%", "4 レコード目を処理中です... 100%", "終わりました。 "};
    ASSERT_GE(seen.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(seen.end() - 5, seen.end()), expected);
    EXPECT_NE(halfway.find(" 2 レコード目を処理中です... "), std::string::npos) << halfway;
    EXPECT_NE(halfway.find(" 50% │  │   │   │"), std::string::npos) << halfway;
}

// A text longer than pane 0 (a file's path and why it failed) runs on over the indicators,
// which show nothing, to the bar's end.
TEST_F(AppFixture, StatusBarShowsALongTextOverTheEmptyIndicators) {
    const CStatusBar* bar = Frame()->GetStatusBar();
    const int cells = bar->GetCellRect().width - 1;
    const std::string text = std::string(static_cast<size_t>(cells - 4), 'x') + " end";
    Frame()->SetMessageText(text.c_str());
    Settle();
    const std::string row = Desktop::Get().GetScreen().RowText(bar->GetCellRect().y);
    EXPECT_NE(row.find(text), std::string::npos) << row;
}

}  // namespace
