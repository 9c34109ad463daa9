/*
 * Drives the whole program in tests on a screen of cells with no terminal. SetUp points the
 * configuration home into a temporary folder, sizes the screen, starts the application with only a
 * program name for argv and removes the run pause. Key helpers build KeyEvents and inject them
 * into the desktop's queue, and Settle pumps that queue until idle. Screen and status readers
 * convert between the program's CP932 and the tests' UTF-8.
 */
#include "tests/app/app_fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "app/marovane_app.h"
#include "platform/framework/desktop.h"
#include "platform/framework/status_bar.h"
#include "platform/system/code_page.h"
#include "platform/system/cp932_chars.h"
#include "platform/terminal/screen.h"

namespace {

// The cell grid UseScreenOnly builds in SetUp.
constexpr int kScreenWidth = 120;
constexpr int kScreenHeight = 36;

// A mutable array because argv holds char*; the null entry ends the list.
char g_programName[] = "marovane";
char* g_argv[] = {g_programName, nullptr};

// Falls back to the raw bytes when they cannot be converted.
std::string Utf8(const std::string& cp932) {
    std::string utf8;
    return Cp932ToLocale(cp932, &utf8) ? utf8 : cp932;
}

}  // namespace

std::string Cp932(const std::string& utf8) {
    std::string cp932;
    // A failed conversion marks the test failed but still returns what was produced.
    EXPECT_TRUE(LocaleToCp932(utf8, &cp932)) << utf8;
    return cp932;
}

void AppFixture::SetUp() {
    dir_ = folder_.Path();
    ASSERT_FALSE(dir_.empty());
    // Any configuration found through XDG_CONFIG_HOME then comes from this test's own folder.
    setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
    Desktop::Get().UseScreenOnly(kScreenWidth, kScreenHeight);
    theApp.m_argc = 1;
    theApp.m_argv = g_argv;
    ASSERT_TRUE(theApp.InitInstance());
    Frame()->SetRunPause(0);
    Settle();
}

void AppFixture::TearDown() { Settle(); }

void AppFixture::Type(const std::string& utf8) {
    for (size_t at = 0; at < utf8.size();) {
        size_t length = 1;
        const auto lead = static_cast<unsigned char>(utf8[at]);
        // The lead byte gives the UTF-8 length: "ロ" starts with 0xE3, so its three bytes go as one
        // event; a stray continuation byte goes alone.
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        KeyEvent key;
        key.key = Key::kText;
        key.text = utf8.substr(at, length);
        Desktop::Get().InjectKey(key);
        at += length;
    }
}

void AppFixture::Press(Key which, bool shift, bool ctrl, bool alt) {
    KeyEvent key;
    key.key = which;
    key.shift = shift;
    key.ctrl = ctrl;
    key.alt = alt;
    Desktop::Get().InjectKey(key);
}

void AppFixture::Function(int number, bool shift) {
    KeyEvent key;
    key.key = Key::kFunction;
    key.number = number;
    key.shift = shift;
    Desktop::Get().InjectKey(key);
}

void AppFixture::Ctrl(char letter) {
    KeyEvent key;
    key.key = Key::kControl;
    // The letter travels in number, not in text.
    key.number = letter;
    Desktop::Get().InjectKey(key);
}

void AppFixture::Alt(char letter) {
    KeyEvent key;
    key.key = Key::kText;
    key.text = std::string(1, letter);
    key.alt = true;
    Desktop::Get().InjectKey(key);
}

void AppFixture::Settle() { Desktop::Get().PumpUntilIdle(); }

void AppFixture::ClickOnText(const std::string& utf8) {
    std::istringstream rows(ScreenText());
    int y = 0;
    for (std::string row; std::getline(rows, row); ++y) {
        const size_t at = row.find(utf8);
        if (at == std::string::npos) continue;
        KeyEvent click;
        click.key = Key::kMouse;
        click.press = true;
        // The match's byte offset is in UTF-8, but cells follow CP932 width: for "ab ログ" the
        // prefix "ab " is three cells wide, so x is 4.
        click.x = Cp932Width(Cp932(row.substr(0, at))) + 1;
        click.y = y;
        Desktop::Get().InjectKey(click);
        // The release reuses the press's cell.
        click.press = false;  // and its release
        Desktop::Get().InjectKey(click);
        Settle();
        return;
    }
    ADD_FAILURE() << "the screen does not show " << utf8;
}

std::string AppFixture::ScreenText() const { return Desktop::Get().GetScreen().ToText(); }

std::string AppFixture::StatusText() const { return Utf8(Frame()->GetStatusText()); }

CMainFrame* AppFixture::Frame() const { return dynamic_cast<CMainFrame*>(theApp.m_pMainWnd); }

CMarovaneView* AppFixture::View() const {
    return dynamic_cast<CMarovaneView*>(Frame()->GetActiveView());
}
