/*
 * Keeps the status bar's panes, each an indicator id with a text, settable and readable by index.
 */
#include "platform/status_bar.h"

BOOL CStatusBar::Create(CWnd* parent, DWORD /*style*/, UINT /*id*/) {
    parent_ = parent;
    CREATESTRUCT cs{WS_CHILD | WS_VISIBLE};
    return CreateWindowObject(&cs) ? TRUE : FALSE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    panes_.clear();
    // Replaces every earlier pane; each new pane starts with empty text, in the order of ids.
    for (int k = 0; k < count; ++k) panes_.push_back({ids[k], std::string()});
    return TRUE;
}

BOOL CStatusBar::SetPaneText(int index, const char* text, BOOL update) {
    if (index < 0 || index >= GetCount()) return FALSE;
    panes_[static_cast<size_t>(index)].text = text;
    // Without update, the new text shows only at the next repaint caused by something else.
    if (update) InvalidateRect(nullptr, TRUE);
    return TRUE;
}

const std::string& CStatusBar::GetPaneText(int index) const {
    // An index out of range returns this lasting empty string, so the returned reference stays
    // valid.
    static const std::string none;
    if (index < 0 || index >= GetCount()) return none;
    return panes_[static_cast<size_t>(index)].text;
}
