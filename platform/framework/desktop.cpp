#include "platform/framework/desktop.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/framework/message_queue.h"
#include "platform/framework/wnd.h"
#include "platform/terminal/ambiguous_width.h"
#include "platform/terminal/terminal.h"

namespace {

constexpr int kDefaultWidth = 80;
constexpr int kDefaultHeight = 24;
constexpr int kEscapeWaitMs = 30;  // a lone ESC is the Escape key once no byte follows
constexpr std::chrono::milliseconds kRepaintInterval{40};
constexpr int kQuitKey = '\\';    // Ctrl+\, the terminal's quit key
constexpr int kRepaintKey = 'L';  // Ctrl+L: every full-screen program draws all anew

bool IsWheel(MouseButton button) {
    return button == MouseButton::kWheelUp || button == MouseButton::kWheelDown ||
           button == MouseButton::kWheelLeft || button == MouseButton::kWheelRight;
}

}  // namespace

Desktop& Desktop::Get() {
    static Desktop* desktop = new Desktop;  // never destroyed: windows may outlive statics
    return *desktop;
}

Desktop::Desktop() : screen_(kDefaultWidth, kDefaultHeight) {}

void Desktop::AttachTerminal() {
    terminal_ = true;
    colours_ = terminal::HasColours();
    std::string typedMeanwhile;
    ambiguous_ = terminal::DetectAmbiguousWidth(&typedMeanwhile);
    input_.Feed(typedMeanwhile.data(), typedMeanwhile.size());
    OnResize();
}

void Desktop::UseScreenOnly(int width, int height) {
    terminal_ = false;
    colours_ = false;
    screen_.Resize(width, height);
    shown_.reset();
    dirty_ = true;
}

void Desktop::OnResize() {
    int width = screen_.Width();  // without a terminal the screen keeps its size
    int height = screen_.Height();
    if (terminal_) terminal::GetSize(&width, &height);
    screen_.Resize(width, height);
    shown_.reset();
    dirty_ = true;
    if (main_ != nullptr) main_->SendMessage(WM_SIZE);  // the main window lays itself out anew
    for (CWnd* modal : modals_) modal->SendMessage(WM_SIZE);  // boxes follow it
}

void Desktop::PushModal(CWnd* window) {
    modals_.push_back(window);
    dirty_ = true;
}

void Desktop::PopModal(CWnd* window) {
    modals_.erase(std::remove(modals_.begin(), modals_.end(), window), modals_.end());
    dirty_ = true;
}

CWnd* Desktop::SetFocus(CWnd* window) {
    CWnd* previous = focus_;
    focus_ = window;
    dirty_ = true;
    return previous;
}

void Desktop::Forget(CWnd* window) {
    if (focus_ == window) focus_ = nullptr;
    if (main_ == window) main_ = nullptr;
    PopModal(window);
}

void Desktop::PaintIfNeeded() {
    if (!dirty_) return;
    dirty_ = false;
    screen_.Clear();
    screen_.SetCursor(0, 0, false);
    if (main_ != nullptr) main_->Paint(screen_);
    for (CWnd* modal : modals_) {
        // A menu or a box covers the cursor of the windows below: only its own field shows one.
        screen_.SetCursor(0, 0, false);
        modal->Paint(screen_);
    }
    if (!terminal_) return;
    terminal::Write(RenderScreen(shown_.get(), screen_, ambiguous_));
    shown_ = std::make_unique<Screen>(screen_);
}

// Between posted messages (a run's records) the screen is repainted, but not more often
// than the eye can follow, so that a fast run is not slowed by drawing.
void Desktop::PaintSoon() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPaint_ < kRepaintInterval) return;
    lastPaint_ = now;
    PaintIfNeeded();
}

bool Desktop::ReadTerminalKeys(int timeoutMs) {
    char bytes[256];
    const long n =
        terminal::Read(bytes, sizeof bytes, input_.HasPending() ? kEscapeWaitMs : timeoutMs);
    if (terminal::TakeResize()) OnResize();
    if (n > 0) {
        input_.Feed(bytes, static_cast<size_t>(n));
    } else if (input_.HasPending()) {
        input_.Flush();
    }
    for (KeyEvent key; input_.Next(&key);) keys_.push_back(key);
    return n >= 0;
}

void Desktop::DeliverKey(const KeyEvent& key) {
    // The quit key ends the program wherever the focus is, even in a menu or a box.
    if (terminal_ && key.key == Key::kControl && key.number == kQuitKey) terminal::QuitAtOnce(0);
    if (key.key == Key::kControl && key.number == kRepaintKey && !key.alt) {
        // Whatever another program wrote over the screen goes: nothing is taken as shown.
        shown_.reset();
        dirty_ = true;
        return;
    }
    CWnd* target = TopModal() != nullptr ? TopModal() : main_;
    if (target == nullptr) return;
    if (key.key == Key::kMouse)
        DeliverMouse(target, key);
    else
        target->OnKey(key);
}

// A press goes where it is, if on the window on top; a release and a drag go to that window
// wherever they are, so that it can act on a release over what was pressed.
void Desktop::DeliverMouse(CWnd* target, const KeyEvent& mouse) {
    const CellRect& r = target->GetCellRect();
    const int x = mouse.x - r.x;
    const int y = mouse.y - r.y;
    if (IsWheel(mouse.button)) {
        if (!mouse.press || !r.Contains(mouse.x, mouse.y)) return;
        // Shift turns the wheel sideways, as a tilting wheel does.
        const bool sideways = mouse.shift || mouse.button == MouseButton::kWheelLeft ||
                              mouse.button == MouseButton::kWheelRight;
        const int steps =
            mouse.button == MouseButton::kWheelUp || mouse.button == MouseButton::kWheelLeft ? -1
                                                                                             : 1;
        target->OnWheel(x, y, steps, sideways);
    } else if (mouse.motion) {
        target->OnMouseDrag(x, y);
    } else if (!mouse.press) {
        target->OnMouseUp(x, y);
    } else if (r.Contains(mouse.x, mouse.y)) {
        target->OnClick(x, y);
    }
}

bool Desktop::PumpOnce(bool wait) {
    if (terminal_) ReadTerminalKeys(0);
    if (!keys_.empty()) {
        const KeyEvent key = keys_.front();
        keys_.pop_front();
        DeliverKey(key);
        return true;
    }
    if (PumpMessage()) {
        PaintSoon();
        return true;
    }
    PaintIfNeeded();
    if (!terminal_ || !wait) return false;
    ReadTerminalKeys(MillisecondsToNextTimer());  // a timer ends the wait for keys
    return true;
}

void Desktop::PumpUntilIdle() {
    while (PumpOnce(false)) {
    }
    PaintIfNeeded();
}

void Desktop::RunModal(CWnd* window, const bool& active) {
    PushModal(window);
    while (active) {
        if (PumpOnce(true) || terminal_) continue;
        // Without a terminal no more keys will come: show the hook what is open, and give up.
        PaintIfNeeded();
        if (modalIdleHook_) modalIdleHook_();
        break;
    }
    PopModal(window);
}
