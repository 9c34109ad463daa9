#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/message_map.h"
#include "platform/framework/message_queue.h"
#include "platform/framework/win_types.h"

class Screen;
struct KeyEvent;
class CFrameWnd;

// A rectangle of character cells: left, top, width, height.
struct CellRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool Contains(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

// A window: the target of posted messages, a place in the command routing, and a rectangle
// of cells that it paints and that receives keys and clicks. Windows have no system window
// behind them; the desktop (platform/framework/desktop.h) draws them into the terminal.
class CWnd : public CCmdTarget {
  public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;  // this window once it is created

    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // A timer of this window (platform/framework/message_queue.h), gone with the window.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse) { return ::SetTimer(m_hWnd, id, elapse); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

    // Marks the window for repainting; the desktop paints before it waits for input.
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    // Paints now what is marked.
    void UpdateWindow();
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const { return visible_; }
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const { return enabled_; }

    void SetWindowText(const char* text);
    std::string GetWindowText() const { return text_; }

    int GetDlgCtrlID() const { return static_cast<int>(id_); }
    CWnd* GetDlgItem(int id) const;
    CWnd* GetParent() const { return parent_; }
    CFrameWnd* GetParentFrame() const;
    DWORD GetStyle() const { return style_; }

    // Keyboard focus; the desktop keeps it.
    CWnd* SetFocus();
    static CWnd* GetFocus();

    // Delivers a message to the handlers of this window's message map.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Cells, in screen coordinates for top-level windows and relative to the parent's
    // drawing surface for children.
    const CellRect& GetCellRect() const { return rect_; }
    void MoveWindow(const CellRect& rect) { rect_ = rect; }

    // Draws the window and its children.
    virtual void Paint(Screen& screen);
    // A key for the window; true when it used it. Unused keys go to the parent.
    virtual bool OnKey(const KeyEvent& key);
    // A click at a cell of the window's own coordinates; true when it used it.
    virtual bool OnClick(int x, int y);
    // The button released, or the pointer dragged with it held, at a cell of the window's own
    // coordinates, which may be outside it: the window on top hears of it wherever the pointer
    // went, as a window that captured the mouse does. True when it used it.
    virtual bool OnMouseUp(int /*x*/, int /*y*/) { return false; }
    virtual bool OnMouseDrag(int /*x*/, int /*y*/) { return false; }
    // The mouse wheel at a cell: steps of -1 (up, or left when sideways) or 1 (down, right);
    // true when the window scrolled.
    virtual bool OnWheel(int /*x*/, int /*y*/, int /*steps*/, bool /*sideways*/) { return false; }
    // True when the window takes the focus (edit fields, buttons).
    virtual bool WantsFocus() const { return false; }

    // Every child, in the order they were made (the tab order of a dialog's controls).
    const std::vector<CWnd*>& Children() const { return children_; }
    // Keeps a child that this window created: it goes when this window goes, or at
    // DestroyOwnedChildren. Returns the child.
    CWnd* OwnChild(std::unique_ptr<CWnd> child);
    // Destroys the children this window owns; each leaves the list of children as it goes.
    void DestroyOwnedChildren();

  protected:
    // Makes the window a target of messages, as a child of parent (or top-level); sends
    // WM_CREATE. False when OnCreate refused.
    bool CreateWindowObject(CWnd* parent, UINT id, DWORD style, const CellRect& rect,
                            CREATESTRUCT* cs);
    // Paints the window itself; children are painted after it.
    virtual void OnPaint(Screen& /*screen*/) {}
    // Sends a control notification to the parent (WM_COMMAND with the code and this id).
    void NotifyParent(UINT code);

    std::string text_;  // CP932

  private:
    void Detach();

    CWnd* parent_ = nullptr;
    std::vector<CWnd*> children_;  // owned or not (a frame's status bar is a member)
    std::vector<std::unique_ptr<CWnd>> owned_;
    UINT id_ = 0;
    DWORD style_ = 0;
    CellRect rect_;
    bool visible_ = true;
    bool enabled_ = true;
};

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;
