// The form's fields, radio buttons and check boxes worked from the keyboard, and New and Open.
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/framework/desktop.h"
#include "platform/system/cp932_chars.h"
#include "platform/terminal/screen.h"
#include "tests/app/app_fixture.h"

namespace {

TEST_F(AppFixture, ChoosesEucAndBack) {
    Press(Key::kTab);  // folder -> ShiftJIS
    Press(Key::kDown);
    Settle();
    EXPECT_EQ(Settings().records.encoding, Encoding::kEucJp);
    EXPECT_TRUE(ScreenShows("(*) EUC"));
    Press(Key::kUp);
    Settle();
    EXPECT_EQ(Settings().records.encoding, Encoding::kShiftJis);
    EXPECT_TRUE(ScreenShows("(*) ShiftJIS")) << ScreenText();
}

TEST_F(AppFixture, ChoosesUtf8BelowEucAndWrapsAroundTheGroup) {
    Press(Key::kTab);  // folder -> ShiftJIS
    const struct {
        Key key;
        Encoding encoding;
        const char* checked;
    } steps[] = {
        {Key::kDown, Encoding::kEucJp, "(*) EUC"},
        {Key::kDown, Encoding::kUtf8, "(*) UTF-8"},
        {Key::kDown, Encoding::kShiftJis, "(*) ShiftJIS"},
        {Key::kUp, Encoding::kUtf8, "(*) UTF-8"},
        {Key::kLeft, Encoding::kEucJp, "(*) EUC"},
    };
    for (const auto& step : steps) {
        Press(step.key);
        Settle();
        EXPECT_EQ(Settings().records.encoding, step.encoding) << step.checked;
        EXPECT_TRUE(ScreenShows(step.checked)) << ScreenText();
    }
}

// Whether the screen shows the first place that has `utf8` in reverse video, every cell of it.
bool ShownSelected(const std::string& utf8) {
    const Screen& screen = Desktop::Get().GetScreen();
    for (int y = 0; y < screen.Height(); ++y) {
        const std::string row = screen.RowText(y);
        const size_t at = row.find(utf8);
        if (at == std::string::npos) continue;
        const int x = Cp932Width(Cp932(row.substr(0, at)));
        for (int k = 0; k < Cp932Width(Cp932(utf8)); ++k)
            if (!(screen.At(x + k, y).attr & kAttrReverse)) return false;
        return true;
    }
    return false;
}

// As in a dialog's edit field: Tab and Shift+Tab select the whole text, shown in reverse, and
// typing replaces it; Shift with the arrows, Home and End selects; BackSpace and Delete remove
// the selection; a click places the caret and ends the selection.
TEST_F(AppFixture, FieldsSelectTheirTextAsDialogFieldsDo) {
    for (int k = 0; k < 3; ++k) Press(Key::kTab);  // ShiftJIS, html-only, the log name
    Settle();
    EXPECT_TRUE(ShownSelected("access_log")) << ScreenText();
    EXPECT_FALSE(Desktop::Get().GetScreen().CursorVisible());  // it would hide a selected cell
    Type("new.log");
    Settle();
    EXPECT_EQ(Settings().logName, "new.log");
    EXPECT_FALSE(ShownSelected("new.log"));
    EXPECT_TRUE(Desktop::Get().GetScreen().CursorVisible());
    for (int k = 0; k < 3; ++k) Press(Key::kBackTab);  // html-only, ShiftJIS, the folder
    Type("d:\\logs");
    for (int k = 0; k < 4; ++k) Press(Key::kLeft, true);
    Settle();
    EXPECT_TRUE(ShownSelected("logs"));
    Press(Key::kBackspace);
    Settle();
    EXPECT_EQ(Settings().folder, "d:\\");
    Press(Key::kHome, true);
    Type("e:");
    Press(Key::kLeft);  // the caret before ':', nothing selected
    Press(Key::kEnd, true);
    Press(Key::kDelete);
    Settle();
    EXPECT_EQ(Settings().folder, "e");
    Press(Key::kTab);
    Press(Key::kBackTab);
    Type("f:");
    Settle();
    EXPECT_EQ(Settings().folder, "f:");
    ClickOnText("new.log");  // on its second cell
    Type("X");
    Settle();
    EXPECT_EQ(Settings().logName, "nXew.log");
    EXPECT_EQ(Settings().folder, "f:");
}

TEST_F(AppFixture, EditFieldsStopAt260BytesInEitherEncodingOfInput) {
    Press(Key::kEnd);
    Type(std::string(300, 'x'));  // the folder holds 26 bytes already
    Settle();
    EXPECT_EQ(Settings().folder.size(), 260u);
    for (int k = 0; k < 3; ++k) Press(Key::kTab);  // ShiftJIS, html-only, the log name
    Press(Key::kEnd);
    for (int k = 0; k < 10; ++k) Press(Key::kBackspace);
    Type("ログ");
    Settle();
    EXPECT_EQ(Settings().logName, Cp932("ログ"));
    std::string many;
    for (int k = 0; k < 200; ++k) many += "あ";
    Type(many);
    Settle();
    EXPECT_EQ(Settings().logName.size(), 260u);  // 130 double-byte characters
}

TEST_F(AppFixture, CheckBoxesSetTheRunSettings) {
    for (int k = 0; k < 2; ++k) Press(Key::kTab);  // folder, ShiftJIS, html-only
    Type(" ");
    Settle();
    EXPECT_EQ(Settings().records.filter, RecordFilter::kPagesOnly);
    EXPECT_TRUE(ScreenShows("[x] ＨＴＭＬファイル")) << ScreenText();
    Press(Key::kTab);  // the log name
    Press(Key::kTab);  // the katakana rule
    Type(" ");
    Settle();
    EXPECT_TRUE(Settings().records.eucKana);
    Type(" ");
    Settle();
    EXPECT_FALSE(Settings().records.eucKana);
}

// Ctrl+N and Ctrl+O reset the folder, the name, ShiftJIS and the record filter, and the
// HTML-only box with it; the katakana box keeps its state, as the rule does. What the boxes
// show is what a run does.
TEST_F(AppFixture, NewAndOpenResetTheFormAndTheBoxesShowTheRunsSettings) {
    const std::string opened = dir_ + "/notes.txt";
    std::ofstream(opened) << "x";
    const std::function<void()> resets[] = {
        [&] { Ctrl('N'); },
        [&] {
            Ctrl('O');
            Type(opened);
            Press(Key::kEnter);
        },
    };
    for (const auto& reset : resets) {
        Type("zz");
        Press(Key::kTab);   // ShiftJIS
        Press(Key::kDown);  // EUC
        Press(Key::kTab);   // html-only
        Type(" ");
        Press(Key::kTab);  // the log name
        Press(Key::kTab);  // the katakana rule
        Type(" ");
        Settle();
        ASSERT_EQ(Settings().records.encoding, Encoding::kEucJp);
        ASSERT_EQ(Settings().records.filter, RecordFilter::kPagesOnly);
        ASSERT_TRUE(Settings().records.eucKana);

        reset();
        Settle();
        EXPECT_EQ(Settings().folder, "c:\\InetPub\\wwwroot\\velmora");
        EXPECT_EQ(Settings().records.encoding, Encoding::kShiftJis);
        EXPECT_EQ(Settings().records.filter, RecordFilter::kDropWorms);
        EXPECT_TRUE(ScreenShows("[ ] ＨＴＭＬファイル")) << ScreenText();
        EXPECT_TRUE(Settings().records.eucKana);
        EXPECT_TRUE(ScreenShows("[x] １レコード")) << ScreenText();

        for (int k = 0; k < 4; ++k) Press(Key::kTab);  // back to the katakana rule
        Type(" ");
        Press(Key::kTab);  // and on to the folder
        Settle();
        ASSERT_FALSE(Settings().records.eucKana);
    }
}

TEST_F(AppFixture, OpenNamesTheDocumentAndResetsTheForm) {
    const std::string opened = dir_ + "/notes.txt";
    std::ofstream(opened) << "keep me";
    Type("zz");
    Ctrl('O');
    Type(opened);
    Press(Key::kEnter);
    Settle();
    EXPECT_TRUE(ScreenShows("Marovane - notes.txt"));
    EXPECT_EQ(Settings().folder, "c:\\InetPub\\wwwroot\\velmora");
    // Save asks for a new name and never writes over the opened file.
    Ctrl('S');
    Type(opened);
    Press(Key::kEnter);
    Press(Key::kEnter);  // the message that the file exists
    Settle();
    std::ifstream file(opened);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "keep me");
}

}  // namespace
