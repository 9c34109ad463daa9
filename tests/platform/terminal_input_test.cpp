#include "platform/terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

std::string KeyName(const KeyEvent& event) {
    switch (event.key) {
        case Key::kText:
            return "'" + event.text + "'";
        case Key::kEnter:
            return "Enter";
        case Key::kTab:
            return "Tab";
        case Key::kBackTab:
            return "BackTab";
        case Key::kBackspace:
            return "Backspace";
        case Key::kDelete:
            return "Delete";
        case Key::kInsert:
            return "Insert";
        case Key::kHome:
            return "Home";
        case Key::kEnd:
            return "End";
        case Key::kUp:
            return "Up";
        case Key::kDown:
            return "Down";
        case Key::kLeft:
            return "Left";
        case Key::kRight:
            return "Right";
        case Key::kPageUp:
            return "PageUp";
        case Key::kPageDown:
            return "PageDown";
        case Key::kEscape:
            return "Escape";
        case Key::kFunction:
            return "F" + std::to_string(event.number);
        case Key::kControl:
            return std::string(1, static_cast<char>(event.number));
        case Key::kMouse:
            return (event.motion  ? "drag("
                    : event.press ? "press("
                                  : "release(") +
                   std::to_string(static_cast<int>(event.button)) + " at " +
                   std::to_string(event.x) + "," + std::to_string(event.y) + ")";
    }
    return "?";
}

// "Ctrl+Alt+Shift+Right", "Alt+'f'", "press(0 at 9,4)".
std::string Describe(const KeyEvent& event) {
    std::string modifiers;
    if (event.ctrl) modifiers += "Ctrl+";
    if (event.alt) modifiers += "Alt+";
    if (event.shift) modifiers += "Shift+";
    return modifiers + KeyName(event);
}

std::string TakeAll(TerminalInput* input) {
    std::string events;
    KeyEvent event;
    while (input->Next(&event)) events += (events.empty() ? "" : " ") + Describe(event);
    return events;
}

// What the bytes decode to once no more follow.
std::string Decode(const std::string& bytes) {
    TerminalInput input;
    input.Feed(bytes.data(), bytes.size());
    input.Flush();
    return TakeAll(&input);
}

struct DecodeCase {
    std::string bytes;
    const char* events;
};

const DecodeCase kKeys[] = {
    {"aZ~ ", "'a' 'Z' '~' ' '"},
    {"\xE6\x97\xA5\xEF\xBD\xB1", "'日' 'ｱ'"},  // UTF-8 from an input method
    {"\r\n\t\x1b[Z", "Enter Enter Tab BackTab"},
    {"\x7F\x08", "Backspace Backspace"},
    {"\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA\x1bOD", "Up Down Right Left Up Left"},
    {"\x1b[1;5C\x1b[1;2A\x1b[1;3D\x1b[1;8B", "Ctrl+Right Shift+Up Alt+Left Ctrl+Alt+Shift+Down"},
    {"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~\x1bOH\x1bOF", "Home End Home End Home End Home End"},
    {"\x1b[2~\x1b[3~\x1b[3;2~\x1b[3;5~\x1b[2;2~",
     "Insert Delete Shift+Delete Ctrl+Delete Shift+Insert"},
    {"\x1b[5~\x1b[6~\x1b[5;5~", "PageUp PageDown Ctrl+PageUp"},
    {"\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[1;2P", "F1 F2 F3 F4 Shift+F1"},
    {"\x1b[1;2R\x1b[1;5R", "Shift+F3 Ctrl+F3"},
    {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
     "F5 F6 F7 F8 F9 F10 F11 F12"},
    {"\x1b[17;2~", "Shift+F6"},
    {"\x1b"
     "f\x1b\x7F\x1b\x01",
     "Alt+'f' Alt+Backspace Ctrl+Alt+A"},
    {"\x01\x03\x1A\x13\x11\x19", "Ctrl+A Ctrl+C Ctrl+Z Ctrl+S Ctrl+Q Ctrl+Y"},
    {"\x1C\x1D", "Ctrl+\\ Ctrl+]"},
};

const DecodeCase kMouse[] = {
    {"\x1b[<0;10;5M\x1b[<0;10;5m", "press(0 at 9,4) release(0 at 9,4)"},
    {"\x1b[<2;1;1M\x1b[<1;80;24M", "press(2 at 0,0) press(1 at 79,23)"},
    {"\x1b[<64;3;4M\x1b[<65;3;4M", "press(64 at 2,3) press(65 at 2,3)"},
    {"\x1b[<66;3;4M\x1b[<67;3;4M", "press(66 at 2,3) press(67 at 2,3)"},  // a tilting wheel
    {"\x1b[<69;3;4M", "Shift+press(65 at 2,3)"},  // with Shift, where the terminal passes it on
    {"\x1b[<16;1;1M", "Ctrl+press(0 at 0,0)"},
    {"\x1b[<32;5;5M\x1b[<32;6;5M", "drag(0 at 4,4) drag(0 at 5,4)"},
    {"\x1b[<35;5;5Mx", "drag(3 at 4,4) 'x'"},  // moved with no button held
};

// Replies, reports and keys we do not know go whole, so no stray text reaches an edit box.
const DecodeCase kDropped[] = {
    {"\x1b[99~x", "'x'"},
    {"\x1b[?1;2cx", "'x'"},    // a device attributes reply
    {"\x1b[2;3Rx", "'x'"},     // a cursor position report after the width probe gave up
    {"\x1b[200~x", "'x'"},     // bracketed paste, not asked for
    {"\x1b[1$qx", "'x'"},      // with an intermediate byte
    {"\x1b[Mabcx", "'x'"},     // an old-style mouse report and its three raw bytes
    {"\x1b[1\x03", "Ctrl+C"},  // cut short by a key
    {"\x1bOzx", "'x'"},
    {"\xFF"
     "a\xE3\x81x",
     "'a' 'x'"},  // broken UTF-8
};

// Only Flush settles what a sequence start on its own was.
const DecodeCase kAtFlush[] = {
    {"\x1b", "Escape"}, {"\x1b\x1b", "Escape Escape"}, {"\x1b[", "Alt+'['"}, {"\x1bO", "Alt+'O'"},
    {"\x1b[1;", ""},    {"a\xE6\x97", "'a'"},
};

void ExpectDecodes(const DecodeCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(Decode(cases[i].bytes), cases[i].events)
            << testing::PrintToString(cases[i].bytes);
    }
}

TEST(TerminalInput, DecodesKeys) { ExpectDecodes(kKeys, std::size(kKeys)); }

TEST(TerminalInput, DecodesSgrMouseReports) { ExpectDecodes(kMouse, std::size(kMouse)); }

TEST(TerminalInput, DropsUnknownSequencesWhole) { ExpectDecodes(kDropped, std::size(kDropped)); }

TEST(TerminalInput, SettlesUnfinishedInputAtFlush) { ExpectDecodes(kAtFlush, std::size(kAtFlush)); }

TEST(TerminalInput, HoldsALoneEscapeUntilFlush) {
    TerminalInput input;
    input.Feed("\x1b", 1);
    EXPECT_EQ(TakeAll(&input), "");
    EXPECT_TRUE(input.HasPending());
    input.Flush();
    EXPECT_EQ(TakeAll(&input), "Escape");
    EXPECT_FALSE(input.HasPending());
}

TEST(TerminalInput, JoinsWhatArrivesInTwoReads) {
    const DecodeCase whole[] = {
        {"\x1b[1;5C", "Ctrl+Right"},
        {"\x1b[<0;10;5M", "press(0 at 9,4)"},
        {"\x1bOP", "F1"},
        {"\xE6\x97\xA5", "'日'"},
    };
    for (const DecodeCase& c : whole) {
        for (size_t split = 1; split < c.bytes.size(); ++split) {
            SCOPED_TRACE(testing::PrintToString(c.bytes) + " split at " + std::to_string(split));
            TerminalInput input;
            input.Feed(c.bytes.data(), split);
            EXPECT_EQ(TakeAll(&input), "");
            input.Feed(c.bytes.data() + split, c.bytes.size() - split);
            EXPECT_EQ(TakeAll(&input), c.events);
            EXPECT_FALSE(input.HasPending());
        }
    }
}

// Line noise longer than any key is dropped at the longest a sequence may be, wherever the
// reads split it; what follows the cut is text. It once was cut where the read ended.
TEST(TerminalInput, CutsAnOverlongSequenceAtTheSamePlaceHoweverItArrives) {
    const std::string bytes = "\x1b[" + std::string(40, '1') + "Bx";
    std::string expected;
    for (int k = 0; k < 10; ++k) expected += "'1' ";
    expected += "'B' 'x'";
    EXPECT_EQ(Decode(bytes), expected);
    TerminalInput input;
    for (const char c : bytes) input.Feed(&c, 1);
    input.Flush();
    EXPECT_EQ(TakeAll(&input), expected);
}

}  // namespace
