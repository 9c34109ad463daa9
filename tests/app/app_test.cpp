#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_settings.h"
#include "app/share_read.h"
#include "platform/framework/afx_ids.h"
#include "platform/framework/controls.h"
#include "platform/framework/desktop.h"
#include "platform/framework/status_bar.h"
#include "platform/terminal/screen.h"
#include "res/resource.h"
#include "tests/app/app_fixture.h"

namespace {

bool Overlap(const CellRect& a, const CellRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool IsGroupBoxAround(const CWnd* box, const CWnd* inside) {
    const auto* button = dynamic_cast<const CButton*>(box);
    const CellRect& r = box->GetCellRect();
    const CellRect& c = inside->GetCellRect();
    return button != nullptr && button->ButtonType() == BS_GROUPBOX && c.x > r.x && c.y > r.y &&
           c.x + c.width < r.x + r.width && c.y + c.height < r.y + r.height;
}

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

// The screen as text, each row without its trailing blanks, and no blank rows at the end.
std::string Picture(const std::string& screen) {
    std::string shown;
    std::istringstream rows(screen);
    for (std::string row; std::getline(rows, row);) {
        row.erase(row.find_last_not_of(' ') + 1);
        shown += row + "\n";
    }
    shown.erase(shown.find_last_not_of('\n') + 1);
    return shown;
}

// From 120 columns up the whole window shows, at its own size.
const char kWidePicture[] =
    R"([-] Marovane - 無題                                                                                    [_][X]
 ﾌｧｲﾙ(F)  編集(E)  表示(V)  ﾍﾙﾌﾟ(H)


   出力ファイルパス： c:\InetPub\wwwroot\velmora


   出力ファイル名：   access_log



    ┌出力日本語コード────┐  ┌ＥＵＣ半角カタカナ変換───────────────────────────────────────────────────┐
    │  (*) ShiftJIS      │  │                                                                         │
    │                    │  │  [ ] １レコードの範囲内で先頭にＥＵＣ漢字コードを発見し、後続が半角     │
    │                    │  │      カタカナなら変換する。                                             │
    │  ( ) EUC           │  │  │        ShiftJISと重複するコードも無視         │                      │
    │                    │  │  │        して半角カタカナに変換します。         │                      │
    │  ( ) UTF-8         │  │                                                                         │
    └────────────────────┘  └─────────────────────────────────────────────────────────────────────────┘

    [ ] ＨＴＭＬファイルとfavicon.icoファイルのみ出力する。


    ┌─────────────────────────────────────────────────────┐
    │        ファイルメニューから「変換して保存」         │
    │         をクリックすることで実行できます。          │
    └─────────────────────────────────────────────────────┘

 ﾚﾃﾞｨ                                                                                        │  │   │   │)";

struct SizedPicture {
    int width;
    int height;
    const char* picture;
};

// The window at start, as terminals of the common sizes show it: laid out from the dialog
// template, every label on one row; at 80 columns the folder field ends at the edge.
const SizedPicture kStartPictures[] = {
    {80, 24, R"([-] Marovane - 無題                                                       [_][X]
 ﾌｧｲﾙ(F)  編集(E)  表示(V)  ﾍﾙﾌﾟ(H)


   出力ファイルパス： c:\InetPub\wwwroot\velmora


   出力ファイル名：   access_log



    ┌出力日本語コード────┐  ┌ＥＵＣ半角カタカナ変換─────────────────────────────
    │  (*) ShiftJIS      │  │
    │                    │  │  [ ] １レコードの範囲内で先頭にＥＵＣ漢字コードを
    │                    │  │      カタカナなら変換する。
    │  ( ) EUC           │  │  │        ShiftJISと重複するコードも無視         │
    │                    │  │  │        して半角カタカナに変換します。         │
    │  ( ) UTF-8         │  │
    └────────────────────┘  └───────────────────────────────────────────────────

    [ ] ＨＴＭＬファイルとfavicon.icoファイルのみ出力する。


 ﾚﾃﾞｨ                                                           │  │   │   │)"},
    {120, 36, kWidePicture},
    {200, 50, kWidePicture},
};

TEST_F(AppFixture, DrawsTheWindowFromItsTemplates) {
    for (const SizedPicture& size : kStartPictures) {
        Desktop::Get().UseScreenOnly(size.width, size.height);
        Desktop::Get().OnResize();
        Settle();
        EXPECT_EQ(Picture(ScreenText()), size.picture) << size.width << "x" << size.height;
    }
}

// No control of the form lies over another, but for the controls in a group box.
TEST_F(AppFixture, NoControlOfTheFormLiesOverAnother) {
    for (const SizedPicture& size : kStartPictures) {
        Desktop::Get().UseScreenOnly(size.width, size.height);
        Desktop::Get().OnResize();
        Settle();
        const std::vector<CWnd*>& controls = View()->Children();
        for (const CWnd* a : controls) {
            for (const CWnd* b : controls) {
                if (a == b || IsGroupBoxAround(a, b) || IsGroupBoxAround(b, a)) continue;
                EXPECT_FALSE(Overlap(a->GetCellRect(), b->GetCellRect()))
                    << a->GetDlgCtrlID() << " and " << b->GetDlgCtrlID() << " at " << size.width;
            }
        }
    }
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
        ASSERT_EQ(g_RunSettings.cOutCode, 'e');
        ASSERT_EQ(g_RunSettings.cFilter, 'h');
        ASSERT_TRUE(g_RunSettings.bEucKana);

        reset();
        Settle();
        EXPECT_STREQ(g_RunSettings.szFolder, "c:\\InetPub\\wwwroot\\velmora");
        EXPECT_EQ(g_RunSettings.cOutCode, 's');
        EXPECT_EQ(g_RunSettings.cFilter, 0);
        EXPECT_FALSE(View()->m_bHtmlOnly);
        EXPECT_TRUE(ScreenShows("[ ] ＨＴＭＬファイル")) << ScreenText();
        EXPECT_TRUE(g_RunSettings.bEucKana);
        EXPECT_TRUE(View()->m_bEucKana);
        EXPECT_TRUE(ScreenShows("[x] １レコード")) << ScreenText();

        for (int k = 0; k < 4; ++k) Press(Key::kTab);  // back to the katakana rule
        Type(" ");
        Press(Key::kTab);  // and on to the folder
        Settle();
        ASSERT_FALSE(g_RunSettings.bEucKana);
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

// The system menu's prompts are strings of their own, not the commands' ids.
TEST_F(AppFixture, SystemMenuItemsShowTheirPrompts) {
    const struct {
        int downs;
        const char* prompt;
    } cases[] = {
        {0, "ｳｨﾝﾄﾞｳを通常のｻｲｽﾞに戻す"},  // highlighted though disabled
        {3, "ｳｨﾝﾄﾞｳをｱｲｺﾝ化する"},
        {5, "作業中のｳｨﾝﾄﾞｳを閉じ、変更したﾌｧｲﾙの保存を指示"},  // past the separator
    };
    for (const auto& c : cases) {
        std::string prompt;
        Desktop::Get().SetModalIdleHook([&] { prompt = StatusText(); });
        Alt(' ');
        for (int k = 0; k < c.downs; ++k) Press(Key::kDown);
        Settle();
        EXPECT_EQ(prompt, c.prompt) << c.downs;
    }
    Desktop::Get().SetModalIdleHook(nullptr);
    EXPECT_EQ(StatusText(), "ﾚﾃﾞｨ");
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

// A box stands centred on the window, not on the terminal, and stays inside the terminal when
// it changes size.
TEST_F(AppFixture, BoxesStandOnTheWindowAndFollowAResize) {
    Desktop::Get().UseScreenOnly(200, 50);
    Desktop::Get().OnResize();
    Settle();
    const CellRect window = Frame()->GetCellRect();
    ASSERT_LT(window.width, 200);
    CellRect onWindow;
    CellRect afterShrink;
    Desktop::Get().SetModalIdleHook([&] {
        onWindow = Desktop::Get().TopModal()->GetCellRect();
        Desktop::Get().UseScreenOnly(40, 12);
        Desktop::Get().OnResize();
        afterShrink = Desktop::Get().TopModal()->GetCellRect();
    });
    Alt('H');
    Type("A");
    Settle();
    Desktop::Get().SetModalIdleHook(nullptr);
    EXPECT_EQ(onWindow.x, (window.width - onWindow.width) / 2);
    EXPECT_LE(onWindow.x + onWindow.width, window.width);
    EXPECT_EQ(afterShrink.x, 0);  // wider than the terminal: at its left edge
    EXPECT_GE(afterShrink.y, 0);
    EXPECT_LE(afterShrink.y + afterShrink.height, 12);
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
    Press(Key::kTab);
    Press(Key::kTab);  // the katakana box, far right: the form scrolls sideways
    Settle();
    ASSERT_GT(View()->ScrollX(), 0);
    EXPECT_FALSE(ScreenShows("出力ファイル名："));

    // The terminal grows: the form fits and stands at its origin again.
    Desktop::Get().UseScreenOnly(200, 50);
    Desktop::Get().OnResize();
    Settle();
    EXPECT_EQ(View()->ScrollX(), 0);
    EXPECT_EQ(View()->ScrollY(), 0);
    EXPECT_TRUE(ScreenShows("   出力ファイルパス： c:\\InetPub")) << ScreenText();
}

// At 80x24 every field shows whole beside its label when it has the focus.
TEST_F(AppFixture, EachFieldShowsWithItsLabelAt80x24) {
    Desktop::Get().UseScreenOnly(80, 24);
    Desktop::Get().OnResize();
    Settle();
    const char* const seen[] = {"出力ファイルパス： c:", "出力日本語コード", "[ ] ＨＴＭＬファイル",
                                "出力ファイル名：   access_log", "[ ] １レコードの範囲内"};
    for (const char* text : seen) {
        EXPECT_TRUE(ScreenShows(text)) << text << "\n" << ScreenText();
        const CWnd* focus = CWnd::GetFocus();
        const CellRect& r = focus->GetCellRect();
        EXPECT_GE(r.x - View()->ScrollX(), 0) << text;
        EXPECT_LE(r.x + r.width - View()->ScrollX(), 80) << text;
        Press(Key::kTab);
        Settle();
    }
    // A long folder keeps its caret in view: the field ends at the view's edge.
    Press(Key::kEnd);
    Type(std::string(100, 'x'));
    Settle();
    const Screen& screen = Desktop::Get().GetScreen();
    EXPECT_TRUE(screen.CursorVisible());
    EXPECT_LT(screen.CursorX(), 80);
    EXPECT_TRUE(ScreenShows("出力ファイルパス："));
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
    wheel.button = MouseButton::kWheelDown;
    wheel.x = 10;
    wheel.y = 8;
    for (int k = 0; k < 4; ++k) Desktop::Get().InjectKey(wheel);
    Settle();
    EXPECT_TRUE(ScreenShows("favicon.ico")) << ScreenText();
    wheel.button = MouseButton::kWheelUp;  // back to the top
    for (int k = 0; k < 8; ++k) Desktop::Get().InjectKey(wheel);
    Settle();
    EXPECT_TRUE(ScreenShows("access_log")) << ScreenText();

    // With Shift, or tilted, the wheel scrolls sideways.
    wheel.button = MouseButton::kWheelDown;
    wheel.shift = true;
    Desktop::Get().InjectKey(wheel);
    Settle();
    EXPECT_GT(View()->ScrollX(), 0);
    EXPECT_EQ(View()->ScrollY(), 0);
    wheel.button = MouseButton::kWheelLeft;
    wheel.shift = false;
    for (int k = 0; k < 20; ++k) Desktop::Get().InjectKey(wheel);
    Settle();
    EXPECT_EQ(View()->ScrollX(), 0);
}

// Where the terminal has colours, the sunken notes are lightly shaded, not reversed like a
// selection; without colours they are framed.
TEST_F(AppFixture, NotesAreShadedWhereTheTerminalHasColours) {
    Desktop::Get().SetColours(true);
    Settle();
    const Screen& screen = Desktop::Get().GetScreen();
    const CellRect& form = View()->GetCellRect();
    int shaded = 0;
    for (int y = form.y; y < form.y + form.height; ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            EXPECT_FALSE(screen.At(x, y).attr & kAttrReverse) << x << "," << y;
            if (screen.At(x, y).attr & kAttrShade) ++shaded;
        }
    }
    EXPECT_GT(shaded, 0);
    EXPECT_TRUE(ScreenShows("ファイルメニューから「変換して保存」"));
    EXPECT_FALSE(ScreenShows("┌─────────"));  // no frame where there is a shade
}

}  // namespace

namespace {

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

}  // namespace
