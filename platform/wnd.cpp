/*
 * Messages reach a window in two ways: SendMessage runs WindowProc at once, while PostMessage
 * queues them for m_hWnd. WindowProc hands WM_COMMAND to command routing and finds a handler in
 * the message map for anything else. Painting waits: InvalidateRect only marks the window, and
 * UpdateWindow paints it once.
 */
#include "platform/wnd.h"

#include "platform/message_queue.h"

CWnd::~CWnd() {
    if (m_hWnd != nullptr) DiscardPostedMessages(m_hWnd);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowProc(message, wParam, lParam);
}

void CWnd::InvalidateRect(const RECT* /*rect*/, BOOL /*erase*/) { needsRepaint_ = true; }

void CWnd::UpdateWindow() {
    if (!needsRepaint_) return;
    // The mark is cleared before painting, so an invalidation made during OnPaint marks the window
    // again.
    needsRepaint_ = false;
    OnPaint();
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Returns 0 when a command handler took the command, 1 otherwise.
    if (message == WM_COMMAND) return OnCmdMsg(LOWORD(wParam)) ? 0 : 1;
    const AfxMessageMapEntry* entry = AfxFindEntry(GetMessageMap(), message, 0);
    if (entry == nullptr) return 0;
    switch (entry->kind) {
        case AfxHandlerKind::kMessage:
            return (this->*entry->onMessage)(wParam, lParam);
        case AfxHandlerKind::kCreate:
            return (this->*entry->onCreate)(reinterpret_cast<LPCREATESTRUCT>(lParam));
        default:
            return 0;
    }
}

bool CWnd::CreateWindowObject(CREATESTRUCT* cs) {
    // m_hWnd is set before WM_CREATE so that OnCreate can already post to the window; -1 from
    // OnCreate undoes it.
    m_hWnd = this;
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(cs)) == -1) {
        m_hWnd = nullptr;
        return false;
    }
    return true;
}
