// The program's whole life on a screen of cells: start, use the window, end, and tear the
// application down. Nothing may stay behind: no window that the desktop still points to, and,
// in sanitizer builds, nothing that LeakSanitizer finds.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "app/main_frame.h"
#include "app/marovane_app.h"
#include "platform/framework/desktop.h"
#include "platform/framework/message_queue.h"
#include "tests/support/temp_folder.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr int kScreenWidth = 120;
constexpr int kScreenHeight = 36;

char g_programName[] = "marovane";
char* g_argv[] = {g_programName, nullptr};

// The number of leaks LeakSanitizer reports now (it prints them); 0 where it is not built in.
int LeaksFound() {
#if defined(__SANITIZE_ADDRESS__)
    return __lsan_do_recoverable_leak_check();
#else
    return 0;
#endif
}

void Key(Key which, bool alt = false, int number = 0) {
    KeyEvent key;
    key.key = which;
    key.alt = alt;
    key.number = number;
    Desktop::Get().InjectKey(key);
}

void Letter(char letter, bool alt = false) {
    KeyEvent key;
    key.key = Key::kText;
    key.text = std::string(1, letter);
    key.alt = alt;
    Desktop::Get().InjectKey(key);
}

TEST(AppLifetime, LeavesNothingBehindOnceEnded) {
    TempFolder drive("marovane-lifetime");
    ASSERT_FALSE(drive.Path().empty());
    setenv("XDG_CONFIG_HOME", (drive.Path() + "/config").c_str(), 1);
    setenv("MAROVANE_DRIVE_C", drive.Path().c_str(), 1);
    std::filesystem::create_directories(drive.Path() + "/InetPub/wwwroot/velmora");
    drive.Write("InetPub/wwwroot/velmora/access_log", "GET /s?q=%E3%81%82 HTTP/1.1\n");
    Desktop& desktop = Desktop::Get();
    desktop.UseScreenOnly(kScreenWidth, kScreenHeight);
    {
        CMarovaneApp app;
        app.m_nPauseMs = 0;
        app.m_argc = 1;
        app.m_argv = g_argv;
        ASSERT_TRUE(app.InitInstance());
        Letter('F', true);  // a run with the form's start values
        Letter('C');
        desktop.PumpUntilIdle();
        EXPECT_TRUE(drive.Exists("InetPub/wwwroot/velmora/access_log.txt"));
        Key(Key::kControl, false, 'N');  // a new document: the form's initial update again
        Letter('H', true);               // the about box, closed with Escape
        Letter('A');
        Key(Key::kEscape);
        Key(Key::kFunction, true, 4);  // Alt+F4 closes the window
        desktop.PumpUntilIdle();
        ASSERT_TRUE(QuitRequested());
        EXPECT_EQ(app.Run(), 0);
    }
    EXPECT_EQ(desktop.MainWindow(), nullptr);
    EXPECT_EQ(desktop.Focus(), nullptr);
    EXPECT_EQ(desktop.TopModal(), nullptr);
    // A pointer the desktop kept would hide what it points to from LeakSanitizer.
    desktop.SetFocus(nullptr);
    EXPECT_EQ(LeaksFound(), 0);
}

}  // namespace
