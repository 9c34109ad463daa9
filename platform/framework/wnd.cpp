/*
 * Window objects with no system window behind them. Creation links a window into its parent's
 * child list and sends WM_CREATE. Destruction unlinks it and frees the children it owns. Sending a
 * message calls WindowProc directly, which dispatches through the class's message map. Visibility,
 * enabling and text changes mark the whole desktop for repainting, and painting recurses from
 * parent to children.
 */
#include "platform/framework/wnd.h"

#include <algorithm>

#include "platform/framework/desktop.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/message_queue.h"
#include "platform/terminal/screen.h"
#include "platform/terminal/terminal_input.h"

CWnd::~CWnd() {
    // Owned children go first; each one's own Detach removes it from children_ before this window
    // unlinks itself.
    DestroyOwnedChildren();
    if (m_hWnd != nullptr) DiscardPostedMessages(m_hWnd);
    Detach();
}

CWnd* CWnd::OwnChild(std::unique_ptr<CWnd> child) {
    owned_.push_back(std::move(child));
    return owned_.back().get();
}

void CWnd::DestroyOwnedChildren() { owned_.clear(); }

void CWnd::Detach() {
    Desktop& desktop = Desktop::Get();
    desktop.Forget(this);
    // Children that remain here are not owned, such as a frame's member status bar; they are
    // orphaned, not destroyed.
    for (CWnd* child : children_) child->parent_ = nullptr;
    children_.clear();
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    }
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Synchronous: there is no queue, and the handler's result comes straight back.
    return WindowProc(message, wParam, lParam);
}

// The rectangle is ignored, so any change repaints the whole desktop.
void CWnd::InvalidateRect(const RECT* /*rect*/, BOOL /*erase*/) { Desktop::Get().Invalidate(); }

void CWnd::UpdateWindow() { Desktop::Get().PaintIfNeeded(); }

BOOL CWnd::ShowWindow(int nCmdShow) {
    const BOOL was = visible_;
    // Any command other than SW_HIDE shows the window; the previous visibility is returned.
    visible_ = nCmdShow != SW_HIDE;
    Desktop::Get().Invalidate();
    return was;
}

BOOL CWnd::EnableWindow(BOOL enable) {
    const BOOL was = enabled_;
    enabled_ = enable != FALSE;
    Desktop::Get().Invalidate();
    // Returns TRUE when the window was disabled before the call.
    return was ? FALSE : TRUE;
}

void CWnd::SetWindowText(const char* text) {
    text_ = text;
    Desktop::Get().Invalidate();
}

CWnd* CWnd::GetDlgItem(int id) const {
    // Only direct children are searched, and the first one with a matching id wins.
    for (CWnd* child : children_)
        if (child->GetDlgCtrlID() == id) return child;
    return nullptr;
}

CFrameWnd* CWnd::GetParentFrame() const {
    // The search starts at the parent, so a frame is never its own parent frame.
    for (CWnd* w = parent_; w != nullptr; w = w->parent_)
        if (auto* frame = dynamic_cast<CFrameWnd*>(w)) return frame;
    return nullptr;
}

CWnd* CWnd::SetFocus() { return Desktop::Get().SetFocus(this); }

CWnd* CWnd::GetFocus() { return Desktop::Get().Focus(); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr) ? 0 : 1;
    const AfxMessageMapEntry* entry = AfxFindEntry(GetMessageMap(), message, 0, 0);
    // A message with no handler in the map chain yields 0.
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

void CWnd::Paint(Screen& screen) {
    // A hidden window hides its whole subtree; children are drawn after their parent, in creation
    // order, so later ones lie on top.
    if (!visible_) return;
    OnPaint(screen);
    for (CWnd* child : children_) child->Paint(screen);
}

bool CWnd::OnKey(const KeyEvent& /*key*/) { return false; }

bool CWnd::OnClick(int /*x*/, int /*y*/) { return false; }

bool CWnd::CreateWindowObject(CWnd* parent, UINT id, DWORD style, const CellRect& rect,
                              CREATESTRUCT* cs) {
    parent_ = parent;
    id_ = id;
    style_ = style;
    rect_ = rect;
    // The window joins its parent's list before WM_CREATE, so OnCreate already sees its parent and
    // siblings.
    if (parent_ != nullptr) parent_->children_.push_back(this);
    m_hWnd = this;
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(cs)) == -1) {
        // When OnCreate returns -1, the window is unlinked again and has no handle; the caller
        // still owns the object.
        Detach();
        m_hWnd = nullptr;
        return false;
    }
    return true;
}

void CWnd::NotifyParent(UINT code) {
    if (parent_ != nullptr)
        parent_->SendMessage(WM_COMMAND, MAKEWPARAM(id_, code), reinterpret_cast<LPARAM>(this));
}
