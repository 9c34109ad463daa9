#pragma once

#include "platform/message_map.h"
#include "platform/win_types.h"

// A window: the target of posted messages, with its place in the command routing. Windows
// here are objects without a system window behind them; a front-end draws them.
class CWnd : public CCmdTarget {
  public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;  // this window once it is created

    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Marks the window (the rectangle is ignored: all of it) for repainting at the next paint.
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    // Paints the window now if it is marked.
    void UpdateWindow();
    bool NeedsRepaint() const { return needsRepaint_; }

    // Delivers a message to the handlers of this window's message map.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  protected:
    // Makes the window a target of messages; sends WM_CREATE. False when OnCreate refused.
    bool CreateWindowObject(CREATESTRUCT* cs);
    // Paints the window; front-ends that draw override it.
    virtual void OnPaint() {}

  private:
    bool needsRepaint_ = false;
};
