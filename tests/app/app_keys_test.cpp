// The form's fields, radio buttons and check boxes worked from the keyboard, and New and Open.
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/framework/desktop.h"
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
