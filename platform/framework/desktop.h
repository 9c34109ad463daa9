#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/terminal/screen.h"
#include "platform/terminal/terminal_input.h"

class CWnd;

// Where the windows live: the screen they paint into, the top-level windows (the main frame,
// and above it modal boxes and open menus), the keyboard focus, and the loop that delivers
// keys and posted messages. Attached to the terminal in the program; tests give it a screen
// of their own size and inject keys.
class Desktop {
  public:
    static Desktop& Get();

    // Uses the terminal: its size, its keys, and the screen drawn on it.
    void AttachTerminal();
    // Works without a terminal on a screen of this size (tests).
    void UseScreenOnly(int width, int height);
    bool HasTerminal() const { return terminal_; }
    // Whether the screen shows colours (kAttrShade); the terminal says, tests choose.
    bool HasColours() const { return colours_; }
    void SetColours(bool colours) {
        colours_ = colours;
        dirty_ = true;
    }
    // How a disabled item or control is drawn: faint, and grey where there are colours, since
    // many terminals (xterm among them) do not draw faint text.
    CellAttr DisabledAttr() const {
        return static_cast<CellAttr>(kAttrDim | (colours_ ? kAttrGrey : kAttrNone));
    }

    Screen& GetScreen() { return screen_; }
    int Width() const { return screen_.Width(); }
    int Height() const { return screen_.Height(); }

    void SetMainWindow(CWnd* window) { main_ = window; }
    CWnd* MainWindow() const { return main_; }
    // A modal window (a dialog, a prompt, an open menu) on top of the others.
    void PushModal(CWnd* window);
    void PopModal(CWnd* window);
    CWnd* TopModal() const { return modals_.empty() ? nullptr : modals_.back(); }

    CWnd* Focus() const { return focus_; }
    // Moves the focus; returns the window that had it.
    CWnd* SetFocus(CWnd* window);
    // Forgets a window that goes away.
    void Forget(CWnd* window);

    void Invalidate() { dirty_ = true; }
    // Paints every window into the screen and shows it on the terminal when something changed.
    void PaintIfNeeded();

    // Adds a key as if it had been typed (tests, and the terminal's reader).
    void InjectKey(const KeyEvent& key) { keys_.push_back(key); }
    // Delivers one key or one posted message (a timer's among them); with wait, waits for one
    // when none is there.
    // False when there was nothing to do (and, without a terminal, nothing will come).
    bool PumpOnce(bool wait);
    // Delivers everything waiting (tests).
    void PumpUntilIdle();
    // Runs a modal window until it ends (its IsModalActive turns false).
    void RunModal(CWnd* window, const bool& active);

    // Without a terminal, a modal loop that runs out of keys calls this (tests look at an open
    // menu or box there) and then gives up.
    void SetModalIdleHook(std::function<void()> hook) { modalIdleHook_ = std::move(hook); }

    // Called when the terminal changed size or was given back after a suspension.
    void OnResize();

  private:
    Desktop();
    bool ReadTerminalKeys(int timeoutMs);
    void PaintSoon();
    void DeliverKey(const KeyEvent& key);
    void DeliverMouse(CWnd* target, const KeyEvent& mouse);

    Screen screen_;
    std::unique_ptr<Screen> shown_;  // what the terminal shows, for drawing only changes
    bool terminal_ = false;
    bool colours_ = false;
    AmbiguousWidth ambiguous_ = AmbiguousWidth::kNarrow;  // as the terminal draws box lines
    bool dirty_ = true;
    CWnd* main_ = nullptr;
    std::vector<CWnd*> modals_;
    CWnd* focus_ = nullptr;
    std::deque<KeyEvent> keys_;
    TerminalInput input_;
    std::function<void()> modalIdleHook_;
    std::chrono::steady_clock::time_point lastPaint_{};
};
