// The form in a terminal smaller than itself: scrolling with the focus and the wheel.
#include <string>

#include "platform/framework/desktop.h"
#include "platform/terminal/screen.h"
#include "tests/app/app_fixture.h"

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
        EXPECT_LE(r.x + r.width - View()->ScrollX(), 79) << text;  // left of the scroll bar
        Press(Key::kTab);
        Settle();
    }
    // A long folder keeps its caret in view: the field ends at the view's edge.
    Press(Key::kEnd);
    Type(std::string(100, 'x'));
    Settle();
    const Screen& screen = Desktop::Get().GetScreen();
    EXPECT_TRUE(screen.CursorVisible());
    EXPECT_LT(screen.CursorX(), 79);  // not on the scroll bar
    EXPECT_TRUE(ScreenShows("出力ファイルパス："));
}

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

// At 80x24 the form goes on past the right edge and the bottom: scroll bars say so, and
// PageDown, PageUp (sideways with Alt) and clicks on the bars bring the rest into view.
TEST_F(AppFixture, ScrollBarsAndPageKeysReachAllOfTheForm) {
    Desktop::Get().UseScreenOnly(80, 24);
    Desktop::Get().OnResize();
    Settle();
    const Screen& screen = Desktop::Get().GetScreen();
    const auto glyph = [&](int x, int y) { return screen.At(x, y).glyph; };
    EXPECT_EQ(glyph(79, 2), "▲");
    EXPECT_EQ(glyph(79, 3), "█");  // the thumb stands at the top
    EXPECT_EQ(glyph(79, 21), "▼");
    EXPECT_EQ(glyph(0, 22), "◀");
    EXPECT_EQ(glyph(78, 22), "▶");
    EXPECT_EQ(glyph(79, 22), " ");
    EXPECT_FALSE(ScreenShows("ファイルメニューから"));

    Press(Key::kPageDown);
    Settle();
    EXPECT_TRUE(ScreenShows("ファイルメニューから「変換して保存」")) << ScreenText();
    EXPECT_EQ(glyph(79, 3), "░");  // the thumb went down
    EXPECT_EQ(glyph(79, 20), "█");
    Press(Key::kPageUp);
    Settle();
    EXPECT_EQ(View()->ScrollY(), 0);

    Press(Key::kPageDown, false, false, true);  // Alt: sideways
    Settle();
    EXPECT_GT(View()->ScrollX(), 0);
    EXPECT_EQ(View()->ScrollY(), 0);
    EXPECT_TRUE(ScreenShows("カタカナなら変換する。")) << ScreenText();
    Press(Key::kPageUp, false, false, true);
    Settle();
    EXPECT_EQ(View()->ScrollX(), 0);

    KeyEvent click;
    click.key = Key::kMouse;
    click.press = true;
    click.button = MouseButton::kLeft;
    const auto clickAt = [&](int x, int y) {
        click.x = x;
        click.y = y;
        Desktop::Get().InjectKey(click);
        Settle();
    };
    clickAt(79, 21);  // the down arrow steps as the wheel does
    EXPECT_EQ(View()->ScrollY(), 3);
    clickAt(79, 2);
    EXPECT_EQ(View()->ScrollY(), 0);
    clickAt(79, 20);  // the trough below the thumb turns a page
    EXPECT_TRUE(ScreenShows("ファイルメニューから")) << ScreenText();
    clickAt(78, 22);  // the right arrow
    EXPECT_GT(View()->ScrollX(), 0);
    clickAt(1, 22);  // the trough left of the thumb
    EXPECT_EQ(View()->ScrollX(), 0);
    EXPECT_TRUE(ScreenShows("ﾚﾃﾞｨ"));  // the clicks went to no control
}

}  // namespace
