// The menus, their prompts and commands, the about box, and clicks.
#include <string>

#include "platform/framework/afx_ids.h"
#include "platform/framework/desktop.h"
#include "platform/framework/message_queue.h"
#include "platform/terminal/screen.h"
#include "res/resource.h"
#include "tests/app/app_fixture.h"

namespace {

// The cell and the row where a screen first shows `utf8`. False when it does not.
bool FindOnScreen(const Screen& screen, const std::string& utf8, int* x, int* y) {
    for (*y = 0; *y < screen.Height(); ++*y)
        for (*x = 0; *x < screen.Width(); ++*x) {
            std::string from;
            for (int k = *x; k < screen.Width() && from.size() < utf8.size(); ++k)
                from += screen.At(k, *y).glyph;
            if (from.compare(0, utf8.size(), utf8) == 0) return true;
        }
    return false;
}

// A mouse report of the left button at a cell: a press, a release, or a drag with it held.
enum class Mouse { kPress, kRelease, kDrag };
void MouseAt(int x, int y, Mouse what) {
    KeyEvent mouse;
    mouse.key = Key::kMouse;
    mouse.x = x;
    mouse.y = y;
    mouse.press = what == Mouse::kPress;
    mouse.motion = what == Mouse::kDrag;
    Desktop::Get().InjectKey(mouse);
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
    EXPECT_EQ(Settings().folder, "c:\\InetPub\\wwwroot\\velmora");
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

TEST_F(AppFixture, ClicksChooseFieldsAndOpenMenus) {
    ClickOnText("( ) EUC");
    EXPECT_EQ(Settings().records.encoding, Encoding::kEucJp);
    ClickOnText("( ) UTF-8");
    EXPECT_EQ(Settings().records.encoding, Encoding::kUtf8);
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

// As on a desktop, the mouse chooses an item where its button comes up: a press on a title, a
// drag along the bar and down the menu, and the release on an item choose it; a release beside
// the menu chooses nothing and leaves it open.
TEST_F(AppFixture, PressDragAndReleaseChooseAMenuItem) {
    const Screen& screen = Desktop::Get().GetScreen();
    Screen viewMenu(1, 1);
    Desktop::Get().SetModalIdleHook([&] { viewMenu = screen; });
    Alt('V');
    Settle();
    Desktop::Get().SetModalIdleHook(nullptr);
    int fileX = 0, viewX = 0, itemX = 0, itemY = 0, barY = 0;
    ASSERT_TRUE(FindOnScreen(screen, "ﾌｧｲﾙ(F)", &fileX, &barY));
    ASSERT_TRUE(FindOnScreen(screen, "表示(V)", &viewX, &barY));
    ASSERT_TRUE(FindOnScreen(viewMenu, "ｽﾃｰﾀｽ ﾊﾞｰ(S)", &itemX, &itemY)) << viewMenu.ToText();
    MouseAt(fileX + 1, barY, Mouse::kPress);
    MouseAt(viewX + 1, barY, Mouse::kDrag);
    MouseAt(itemX + 1, itemY, Mouse::kDrag);
    MouseAt(itemX + 2, itemY, Mouse::kRelease);
    Settle();
    bool checked = true;
    Frame()->IsCommandEnabled(ID_VIEW_STATUS_BAR, &checked);
    EXPECT_FALSE(checked);

    Screen stillOpen(1, 1);
    Desktop::Get().SetModalIdleHook([&] { stillOpen = screen; });
    MouseAt(viewX + 1, barY, Mouse::kPress);
    MouseAt(itemX + 1, itemY, Mouse::kDrag);
    MouseAt(itemX + 1, itemY + 6, Mouse::kDrag);
    MouseAt(itemX + 1, itemY + 6, Mouse::kRelease);
    Settle();
    Desktop::Get().SetModalIdleHook(nullptr);
    ASSERT_TRUE(FindOnScreen(stillOpen, "ｽﾃｰﾀｽ ﾊﾞｰ(S)", &itemX, &itemY)) << stillOpen.ToText();
    EXPECT_FALSE(stillOpen.At(itemX, itemY).attr & kAttrReverse);  // dragged off, not highlighted
    Frame()->IsCommandEnabled(ID_VIEW_STATUS_BAR, &checked);
    EXPECT_FALSE(checked);
}

// [X] and [_] act when the button comes up over them: a press dragged off does nothing.
TEST_F(AppFixture, CaptionButtonsActOnAReleaseOverThemselves) {
    const Screen& screen = Desktop::Get().GetScreen();
    int closeX = 0, minimiseX = 0, y = 0;
    ASSERT_TRUE(FindOnScreen(screen, "[X]", &closeX, &y));
    ASSERT_TRUE(FindOnScreen(screen, "[_]", &minimiseX, &y));
    MouseAt(closeX + 1, y, Mouse::kPress);
    MouseAt(closeX - 20, y, Mouse::kDrag);
    MouseAt(closeX - 20, y, Mouse::kRelease);
    MouseAt(closeX + 1, y, Mouse::kPress);
    MouseAt(minimiseX + 1, y, Mouse::kRelease);  // on the other button
    Settle();
    EXPECT_FALSE(QuitRequested());
    MouseAt(closeX + 1, y, Mouse::kPress);
    MouseAt(closeX + 2, y, Mouse::kRelease);
    Settle();
    EXPECT_TRUE(QuitRequested());
}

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
