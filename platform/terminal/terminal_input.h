#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

// Keys and mouse clicks decoded from the bytes a terminal sends.

enum class Key {
    kText,  // typed text, in `text` (UTF-8 as the terminal sent it)
    kEnter,
    kTab,
    kBackTab,  // Shift+Tab
    kBackspace,
    kDelete,
    kInsert,
    kHome,
    kEnd,
    kUp,
    kDown,
    kLeft,
    kRight,
    kPageUp,
    kPageDown,
    kEscape,
    kFunction,  // F1-F12, in `number`
    kControl,   // Ctrl+letter (or Ctrl+\, Ctrl+]...), the letter upper case in `number`
    kMouse,     // a button press, release or drag at (x, y), 0-based cells
};

// The button of a mouse report, numbered as the terminal reports it: the wheel's turns come as
// buttons too.
enum class MouseButton : int {
    kLeft = 0,
    kMiddle = 1,
    kRight = 2,
    kNone = 3,  // a report without a button held
    kWheelUp = 64,
    kWheelDown = 65,
    kWheelLeft = 66,
    kWheelRight = 67,
};

struct KeyEvent {
    Key key = Key::kText;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;  // sent with an ESC prefix, or in a modifier parameter
    std::string text;  // kText: one character
    int number = 0;    // kFunction: 1-12; kControl: 'A'-'Z' or the ASCII of the key
    int x = 0;         // kMouse
    int y = 0;
    MouseButton button = MouseButton::kLeft;  // kMouse
    bool press = false;                       // kMouse: pressed, else released (or dragged)
    bool motion = false;                      // kMouse: the pointer moved with the button held
};

// Turns terminal bytes into key events: xterm-style CSI and SS3 sequences with modifier
// parameters, SGR mouse reports (ESC [ < b ; x ; y M/m), ESC-prefixed Alt keys, control bytes
// and UTF-8 text. A lone ESC is held until Flush, since it may begin a sequence.
class TerminalInput {
  public:
    void Feed(const char* bytes, size_t n);
    // Takes the next complete event. False when none is ready.
    bool Next(KeyEvent* event);
    // Called when no byte followed for a while: a held ESC becomes the Escape key.
    void Flush();
    bool HasPending() const { return !pending_.empty(); }

  private:
    // Turns the complete sequences at the front of pending_ into events; with `final`, the
    // rest too, as no byte will complete it.
    void DecodePending(bool final);

    std::string pending_;
    std::deque<KeyEvent> ready_;
};
