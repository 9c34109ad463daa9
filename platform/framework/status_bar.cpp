#include "platform/framework/status_bar.h"

#include <algorithm>

#include "platform/framework/resources.h"
#include "platform/system/cp932_chars.h"
#include "platform/terminal/screen.h"

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
    CREATESTRUCT cs{style};
    return CreateWindowObject(parent, id, style, CellRect{}, &cs) ? TRUE : FALSE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    panes_.clear();
    for (int k = 0; k < count; ++k) {
        // An indicator pane is as wide as its text, which the string table gives.
        const char* text = ids[k] != ID_SEPARATOR ? FindStringResource(ids[k]) : nullptr;
        panes_.push_back({ids[k], std::string(), text != nullptr ? Cp932Width(text) : 0});
    }
    return TRUE;
}

BOOL CStatusBar::SetPaneText(int index, const char* text, BOOL update) {
    if (index < 0 || index >= GetCount()) return FALSE;
    panes_[static_cast<size_t>(index)].text = text;
    if (update) InvalidateRect(nullptr, TRUE);
    return TRUE;
}

const std::string& CStatusBar::GetPaneText(int index) const {
    static const std::string none;
    if (index < 0 || index >= GetCount()) return none;
    return panes_[static_cast<size_t>(index)].text;
}

void CStatusBar::OnPaint(Screen& screen) {
    const CellRect& r = GetCellRect();
    screen.Fill(r.x, r.y, r.width, r.height, kAttrReverse);
    int right = r.x + r.width;
    for (size_t k = panes_.size(); k-- > 1;) {
        right -= panes_[k].width + 1;
        screen.DrawGlyph(right, r.y, "│", 1, kAttrReverse);
        screen.DrawText(right + 1, r.y, panes_[k].text, kAttrReverse, right + 1 + panes_[k].width);
    }
    if (!progress_.empty()) {
        right -= Cp932Width(progress_) + 1;
        screen.DrawText(right, r.y, progress_, kAttrReverse);
    }
    if (panes_.empty()) return;
    // A text longer than its pane runs on over indicators that show nothing, so that the end
    // of a long message (a file's path and the reason it failed) is seen where it can be.
    const bool othersBlank =
        progress_.empty() && std::all_of(panes_.begin() + 1, panes_.end(),
                                         [](const Pane& pane) { return pane.text.empty(); });
    const int clip = othersBlank ? r.x + r.width : right;
    screen.DrawText(r.x + 1, r.y, panes_[0].text, kAttrReverse, clip);
}
