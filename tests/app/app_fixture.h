#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/main_frame.h"
#include "app/marovane_view.h"
#include "platform/terminal/terminal_input.h"
#include "tests/support/temp_folder.h"

// The program started on a screen of cells without a terminal, its runs without a pause: tests
// type keys, let the program deliver them, and look at the screen and the run settings.
class AppFixture : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Keys: typed text (one event per character), and named keys with modifiers.
    void Type(const std::string& utf8);
    void Press(Key key, bool shift = false, bool ctrl = false, bool alt = false);
    void Function(int number, bool shift = false);
    void Ctrl(char letter);
    void Alt(char letter);
    // Delivers every key typed so far and what they cause, then paints.
    void Settle();
    // Clicks (presses and releases) the second cell of the first place where the screen shows
    // the text, and settles.
    void ClickOnText(const std::string& utf8);

    std::string ScreenText() const;
    bool ScreenShows(const std::string& utf8) const {
        return ScreenText().find(utf8) != std::string::npos;
    }
    std::string StatusText() const;  // pane 0, in UTF-8
    CMainFrame* Frame() const;
    CMarovaneView* View() const;
    // The settings the form edits.
    const RunSettings& Settings() const { return View()->GetRunSettings(); }

    TempFolder folder_{"marovane-app"};
    std::string dir_;
};

// CP932 bytes of UTF-8 text, to compare with what the program holds.
std::string Cp932(const std::string& utf8);
