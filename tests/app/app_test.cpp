#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "decode/run_settings.h"
#include "platform/afx_ids.h"
#include "platform/desktop.h"
#include "platform/screen.h"
#include "res/resource.h"
#include "tests/app/app_fixture.h"

namespace {

TEST_F(AppFixture, StartsWithTheFormsStartValues) {
    EXPECT_TRUE(ScreenShows("Marovane - 無題"));
    EXPECT_TRUE(ScreenShows("ﾌｧｲﾙ(F)"));
    EXPECT_TRUE(ScreenShows("c:\\InetPub\\wwwroot\\velmora"));
    EXPECT_TRUE(ScreenShows("(*) ShiftJIS")) << ScreenText();
    EXPECT_TRUE(ScreenShows("( ) EUC"));
    EXPECT_EQ(StatusText(), "ﾚﾃﾞｨ");
    EXPECT_EQ(View()->m_strLogName, "access_log");
    EXPECT_EQ(View()->m_nOutCode, 0);
    EXPECT_FALSE(View()->m_bHtmlOnly);
    EXPECT_FALSE(View()->m_bEucKana);
    EXPECT_STREQ(g_RunSettings.szFolder, "c:\\InetPub\\wwwroot\\velmora");
    EXPECT_STREQ(g_RunSettings.szLogName, "access_log");
    EXPECT_EQ(g_RunSettings.cOutCode, 's');
    EXPECT_EQ(g_RunSettings.cFilter, 0);
    EXPECT_FALSE(g_RunSettings.bEucKana);
}

// The form at start, as the terminal shows it: laid out from the dialog template.
TEST_F(AppFixture, DrawsTheWindowFromItsTemplates) {
    const char* const expected =
        R"([-] Marovane - 無題                                                                                [_][X]
 ﾌｧｲﾙ(F)  編集(E)  表示(V)  ﾍﾙﾌﾟ(H)


   出力ファイルパ c:\InetPub\wwwroot\velmora
   ス：

   出力ファイル名 access_log
   ：


    ┌出力日本語コード┐  ┌ＥＵＣ半角カタカナ変換───────────────────────────────────────────────────┐
    │  (*) ShiftJIS  │  │                                                                         │
    │                │  │  [ ] １レコードの範囲内で先頭にＥＵＣ漢字コードを発見し、後続が半角カタ │
    │                │  │      カナなら変換する。                                                 │
    │  ( ) EUC       │  │  ShiftJISと重複するコードも無視して半角カタカナに                       │
    │                │  │                    変換します。                                         │
    │  ( ) UTF-8     │  │                                                                         │
    └────────────────┘  └─────────────────────────────────────────────────────────────────────────┘

    [ ] ＨＴＭＬファイルとfavicon.icoファイルのみ出力する。



    ファイルメニューから「変換して保存」をクリックすること
                       で実行できます。


 ﾚﾃﾞｨ                                                                                    │  │   │   │)";
    std::string shown;
    std::istringstream rows(ScreenText());
    for (std::string row; std::getline(rows, row);) {
        row.erase(row.find_last_not_of(' ') + 1);
        shown += row + "\n";
    }
    shown.erase(shown.find_last_not_of('\n') + 1);
    EXPECT_EQ(shown, expected);
}

TEST_F(AppFixture, ChoosesEucAndBack) {
    Press(Key::kTab);  // folder -> ShiftJIS
    Press(Key::kDown);
    Settle();
    EXPECT_EQ(g_RunSettings.cOutCode, 'e');
    EXPECT_TRUE(ScreenShows("(*) EUC"));
    Press(Key::kUp);
    Settle();
    EXPECT_EQ(g_RunSettings.cOutCode, 's');
    EXPECT_TRUE(ScreenShows("(*) ShiftJIS")) << ScreenText();
}

TEST_F(AppFixture, ChoosesUtf8BelowEucAndWrapsAroundTheGroup) {
    Press(Key::kTab);  // folder -> ShiftJIS
    const struct {
        Key key;
        char outCode;
        const char* checked;
    } steps[] = {
        {Key::kDown, 'e', "(*) EUC"},      {Key::kDown, 'w', "(*) UTF-8"},
        {Key::kDown, 's', "(*) ShiftJIS"}, {Key::kUp, 'w', "(*) UTF-8"},
        {Key::kLeft, 'e', "(*) EUC"},
    };
    for (const auto& step : steps) {
        Press(step.key);
        Settle();
        EXPECT_EQ(g_RunSettings.cOutCode, step.outCode) << step.checked;
        EXPECT_TRUE(ScreenShows(step.checked)) << ScreenText();
    }
    EXPECT_EQ(View()->m_nOutCode, 1);
}

TEST_F(AppFixture, EditFieldsStopAt260BytesInEitherEncodingOfInput) {
    Press(Key::kEnd);
    Type(std::string(300, 'x'));  // the folder holds 26 bytes already
    Settle();
    EXPECT_EQ(std::string(g_RunSettings.szFolder).size(), 260u);
    for (int k = 0; k < 3; ++k) Press(Key::kTab);  // ShiftJIS, html-only, the log name
    Press(Key::kEnd);
    for (int k = 0; k < 10; ++k) Press(Key::kBackspace);
    Type("ログ");
    Settle();
    EXPECT_EQ(std::string(g_RunSettings.szLogName), Cp932("ログ"));
    std::string many;
    for (int k = 0; k < 200; ++k) many += "あ";
    Type(many);
    Settle();
    EXPECT_EQ(std::string(g_RunSettings.szLogName).size(), 260u);  // 130 double-byte characters
}

TEST_F(AppFixture, CheckBoxesSetTheRunSettings) {
    for (int k = 0; k < 2; ++k) Press(Key::kTab);  // folder, ShiftJIS, html-only
    Type(" ");
    Settle();
    EXPECT_EQ(g_RunSettings.cFilter, 'h');
    EXPECT_TRUE(View()->m_bHtmlOnly);
    Press(Key::kTab);  // the log name
    Press(Key::kTab);  // the katakana rule
    Type(" ");
    Settle();
    EXPECT_TRUE(g_RunSettings.bEucKana);
    Type(" ");
    Settle();
    EXPECT_FALSE(g_RunSettings.bEucKana);
}

TEST_F(AppFixture, NewDocumentResetsTheFormButNotTheCheckBoxes) {
    Type("zz");
    for (int k = 0; k < 2; ++k) Press(Key::kTab);
    Type(" ");  // html-only on
    Press(Key::kBackTab);
    Press(Key::kDown);  // EUC
    Settle();
    ASSERT_EQ(g_RunSettings.cOutCode, 'e');
    Ctrl('N');
    Settle();
    EXPECT_STREQ(g_RunSettings.szFolder, "c:\\InetPub\\wwwroot\\velmora");
    EXPECT_EQ(g_RunSettings.cOutCode, 's');
    EXPECT_EQ(g_RunSettings.cFilter, 0);
    EXPECT_TRUE(View()->m_bHtmlOnly);  // the box stays checked beside filter 0
    EXPECT_TRUE(ScreenShows("Marovane - 無題"));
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
    EXPECT_STREQ(g_RunSettings.szFolder, "c:\\InetPub\\wwwroot\\velmora");
    // Save asks for a new name and never writes over the opened file.
    Ctrl('S');
    Type(opened);
    Press(Key::kEnter);
    Press(Key::kEnter);  // the message that the file exists
    Settle();
    std::ifstream file(opened);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "keep me");
}

TEST_F(AppFixture, EditCommandsAreDisabledAndTheirKeysDoNothing) {
    for (UINT id : {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_NEXT_PANE})
        EXPECT_FALSE(Frame()->IsCommandEnabled(id)) << id;
    EXPECT_TRUE(Frame()->IsCommandEnabled(ID_FILE_CONVERT));
    EXPECT_TRUE(Frame()->IsCommandEnabled(ID_APP_ABOUT));
    Ctrl('C');
    Ctrl('V');
    Ctrl('X');
    Ctrl('Z');
    Settle();
    EXPECT_STREQ(g_RunSettings.szFolder, "c:\\InetPub\\wwwroot\\velmora");
}

TEST_F(AppFixture, MenusShowPromptsAndTheIdleText) {
    std::string convertPrompt = "unset";
    std::string exitPrompt;
    std::string editMenu;
    Desktop::Get().SetModalIdleHook([&] {
        if (convertPrompt == "unset") {
            convertPrompt = StatusText();
        } else if (exitPrompt.empty()) {
            exitPrompt = StatusText();
        } else {
            editMenu = ScreenText();
        }
    });
    Function(10);
    Settle();
    Alt('F');
    Press(Key::kDown);
    Settle();
    Alt('E');
    Settle();
    Desktop::Get().SetModalIdleHook(nullptr);
    EXPECT_EQ(convertPrompt, "");  // the convert command has no prompt
    EXPECT_EQ(exitPrompt, "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示");
    EXPECT_NE(editMenu.find("元に戻す(U)"), std::string::npos);
    EXPECT_NE(editMenu.find("Ctrl+Z"), std::string::npos);
    EXPECT_EQ(StatusText(), "ﾚﾃﾞｨ");  // the idle text again once the menu closed
}

TEST_F(AppFixture, AboutBoxOpensFromTheHelpMenuAndClosesWithEscape) {
    std::string shown;
    Desktop::Get().SetModalIdleHook([&] { shown = ScreenText(); });
    Alt('H');
    Type("A");
    Settle();
    Desktop::Get().SetModalIdleHook(nullptr);
    EXPECT_NE(shown.find("Marovaneのﾊﾞｰｼﾞｮﾝ情報"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Marovane Version 1.1"), std::string::npos) << shown;
    EXPECT_FALSE(ScreenShows("Marovane Version 1.1"));  // gone when the box gave up
}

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

}  // namespace

namespace {

TEST_F(AppFixture, ScrollsTheFormInASmallTerminal) {
    Desktop::Get().UseScreenOnly(60, 16);
    Desktop::Get().OnResize();
    Settle();
    EXPECT_TRUE(ScreenShows("Marovane - 無題"));
    EXPECT_FALSE(ScreenShows("ＨＴＭＬファイル"));
    Press(Key::kTab);
    Press(Key::kTab);  // the html-only box, below the visible rows
    Settle();
    EXPECT_TRUE(ScreenShows("[ ] ＨＴＭＬファイル")) << ScreenText();
    EXPECT_TRUE(ScreenShows("ﾚﾃﾞｨ"));  // the status bar stays at the bottom
}

TEST_F(AppFixture, ClicksChooseFieldsAndOpenMenus) {
    ClickOnText("( ) EUC");
    EXPECT_EQ(g_RunSettings.cOutCode, 'e');
    ClickOnText("( ) UTF-8");
    EXPECT_EQ(g_RunSettings.cOutCode, 'w');
    EXPECT_TRUE(ScreenShows("(*) UTF-8"));

    KeyEvent click;
    click.key = Key::kMouse;
    click.press = true;
    std::string menu;
    Desktop::Get().SetModalIdleHook([&] { menu = ScreenText(); });
    click.x = 12;  // 編集(E) on the menu bar
    click.y = 1;
    Desktop::Get().InjectKey(click);
    Settle();
    Desktop::Get().SetModalIdleHook(nullptr);
    EXPECT_NE(menu.find("貼り付け(P)"), std::string::npos) << menu;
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

}  // namespace

namespace {

TEST_F(AppFixture, ViewMenuTogglesTheStatusBar) {
    bool checked = false;
    EXPECT_TRUE(Frame()->IsCommandEnabled(ID_VIEW_STATUS_BAR, &checked));
    EXPECT_TRUE(checked);
    Alt('V');
    Type("S");
    Settle();
    Frame()->IsCommandEnabled(ID_VIEW_STATUS_BAR, &checked);
    EXPECT_FALSE(checked);
    EXPECT_FALSE(ScreenShows("ﾚﾃﾞｨ"));
    Alt('V');
    Type("S");
    Settle();
    EXPECT_TRUE(ScreenShows("ﾚﾃﾞｨ"));
}

}  // namespace

namespace {

TEST_F(AppFixture, WheelScrollsTheFormInASmallTerminal) {
    Desktop::Get().UseScreenOnly(60, 16);
    Desktop::Get().OnResize();
    Settle();
    ASSERT_FALSE(ScreenShows("favicon.ico"));
    KeyEvent wheel;
    wheel.key = Key::kMouse;
    wheel.press = true;
    wheel.button = 65;  // down
    wheel.x = 10;
    wheel.y = 8;
    for (int k = 0; k < 4; ++k) Desktop::Get().InjectKey(wheel);
    Settle();
    EXPECT_TRUE(ScreenShows("favicon.ico")) << ScreenText();
    wheel.button = 64;  // up, back to the top
    for (int k = 0; k < 8; ++k) Desktop::Get().InjectKey(wheel);
    Settle();
    EXPECT_TRUE(ScreenShows("access_log")) << ScreenText();
}

}  // namespace
