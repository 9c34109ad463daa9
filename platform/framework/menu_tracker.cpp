/*
 * Runs one open menu, bar or system, as a modal window covering the terminal. Track runs the
 * desktop's modal loop with the tracker's active_ flag, which Close clears, then tells the frame
 * the menu is gone. The tracker keeps the open popup's index, its item indexes and the highlighted
 * row (-1 for none). Keys, presses, drags and releases move these, and Choose hands the command to
 * the frame. Title columns are shared with the frame's drawing.
 */
#include "platform/framework/menu_tracker.h"

#include <algorithm>
#include <cctype>

#include "platform/framework/desktop.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/menu_model.h"
#include "platform/system/cp932_chars.h"
#include "platform/terminal/screen.h"
#include "platform/terminal/terminal_input.h"

namespace {

constexpr int kMenuBarRow = 1;
constexpr int kBarGap = 2;
constexpr int kShortcutGap = 3;

}  // namespace

int MenuBarTitleColumn(const ResMenu& menu, int number) {
    // For example, titles "File" and "Edit" put File at column 1 and Edit at 1 + 4 + 2 = 7; widths
    // are in cells.
    int column = 1;
    const std::vector<int> popups = MenuBarPopups(menu);
    for (int k = 0; k < number && k < static_cast<int>(popups.size()); ++k)
        column += Cp932Width(MenuLabel(menu.items[popups[static_cast<size_t>(k)]])) + kBarGap;
    return column;
}

void CMenuTracker::Track(CFrameWnd* frame, const ResMenu& menu, int popupNumber, bool systemMenu) {
    CMenuTracker tracker(frame, menu, popupNumber, systemMenu);
    Desktop::Get().RunModal(&tracker, tracker.active_);
    // Cleared after the loop, so no bar title stays reversed and the status bar returns to the
    // idle prompt.
    frame->SetOpenPopup(-1);
    frame->OnMenuClosed();
}

CMenuTracker::CMenuTracker(CFrameWnd* frame, const ResMenu& menu, int popupNumber, bool systemMenu)
    : frame_(frame), menu_(menu), system_(systemMenu), popups_(MenuBarPopups(menu)) {
    MoveWindow(CellRect{0, 0, Desktop::Get().Width(), Desktop::Get().Height()});
    OpenPopup(popupNumber);
}

void CMenuTracker::OpenPopup(int number) {
    const int count = static_cast<int>(popups_.size());
    // Wraps both ways, so with 3 popups, -1 gives 2 and 3 gives 0.
    popup_ = (number % count + count) % count;
    items_ = PopupItems(menu_, popups_[static_cast<size_t>(popup_)]);
    if (!system_) frame_->SetOpenPopup(popup_);
    row_ = -1;
    // With row_ at -1, a step of 1 lands on the first item that is not a separator.
    MoveHighlight(1);
}

bool CMenuTracker::IsEnabled(int row) {
    const ResMenuItem& item = menu_.items[items_[static_cast<size_t>(row)]];
    if (item.flags & (MF_SEPARATOR | MF_GRAYED)) return false;
    // Separators and grayed items are never enabled; menu commands also ask the frame's update
    // handlers, while system commands follow only the grayed flag.
    return system_ || frame_->IsCommandEnabled(item.id);
}

void CMenuTracker::Highlight(int row) {
    row_ = row;
    const ResMenuItem& item = menu_.items[items_[static_cast<size_t>(row)]];
    // A system command's prompt is a string of its own; a menu command's has the command's id.
    frame_->OnMenuSelect(system_ ? SystemCommandPromptId(item.id) : item.id);
    InvalidateRect(nullptr);
}

// Moves to the next item that is no separator; disabled items can be highlighted.
void CMenuTracker::MoveHighlight(int step) {
    const int count = static_cast<int>(items_.size());
    for (int k = 1; k <= count; ++k) {
        // For example, with 4 items, row 0 and step -1, (-1 % 4 + 4) % 4 = 3, the last item.
        // Trying at most count rows means a popup of only separators highlights nothing.
        const int row = ((row_ + step * k) % count + count) % count;
        if (!(menu_.items[items_[static_cast<size_t>(row)]].flags & MF_SEPARATOR)) {
            Highlight(row);
            return;
        }
    }
}

void CMenuTracker::Choose(int row) {
    if (!IsEnabled(row)) return;
    const UINT id = menu_.items[items_[static_cast<size_t>(row)]].id;
    // The menu closes before the command runs; a menu command is posted, not sent, so it is
    // handled after this call returns.
    Close();
    if (system_)
        frame_->OnSysCommand(id);
    else
        frame_->PostMessage(WM_COMMAND, id);
}

void CMenuTracker::Close() {
    active_ = false;
    InvalidateRect(nullptr);
}

bool CMenuTracker::OnKey(const KeyEvent& key) {
    switch (key.key) {
        case Key::kEscape:
            Close();
            return true;
        case Key::kUp:
            MoveHighlight(-1);
            return true;
        case Key::kDown:
            MoveHighlight(1);
            return true;
        case Key::kLeft:
            if (!system_) OpenPopup(popup_ - 1);
            return true;
        case Key::kRight:
            if (!system_) OpenPopup(popup_ + 1);
            return true;
        case Key::kEnter:
            // Enter does nothing when no row is highlighted, for example after dragging off the
            // menu.
            if (row_ >= 0) Choose(row_);
            return true;
        case Key::kFunction:
            if (key.number == 10) Close();
            return true;
        case Key::kText: {
            // Multi-byte text is ignored. A mnemonic highlights and chooses at once; a disabled
            // item is only highlighted, and the menu stays open.
            if (key.text.size() != 1) return true;
            const char letter =
                static_cast<char>(std::toupper(static_cast<unsigned char>(key.text[0])));
            for (size_t k = 0; k < items_.size(); ++k)
                if (MenuMnemonic(menu_.items[items_[k]]) == letter) {
                    Highlight(static_cast<int>(k));
                    Choose(static_cast<int>(k));
                    break;
                }
            return true;
        }
        default:
            return true;  // a menu takes every key while it is open
    }
}

int CMenuTracker::ItemRowAt(int x, int y) const {
    const CellRect popup = PopupRect();
    const int row = y - popup.y - 1;
    const bool inside = popup.Contains(x, y) && row >= 0 && row < static_cast<int>(items_.size());
    // Separators count as no item, so neither press nor release can choose one.
    if (!inside || (menu_.items[items_[static_cast<size_t>(row)]].flags & MF_SEPARATOR)) return -1;
    return row;
}

int CMenuTracker::BarTitleAt(int x, int y) const {
    if (system_ || y != kMenuBarRow) return -1;
    for (int k = static_cast<int>(popups_.size()) - 1; k >= 0; --k)
        if (x >= BarColumn(k)) return k;
    return -1;
}

// A press highlights the item under it; the release chooses.
bool CMenuTracker::OnClick(int x, int y) {
    if (PopupRect().Contains(x, y)) {
        const int row = ItemRowAt(x, y);
        if (row >= 0) Highlight(row);
        return true;
    }
    const int title = BarTitleAt(x, y);
    // Outside the popup, a press on another title opens it; on the open title or anywhere else, it
    // closes the menu.
    if (title < 0 || title == popup_)
        Close();
    else
        OpenPopup(title);
    return true;
}

bool CMenuTracker::OnMouseUp(int x, int y) {
    const int row = ItemRowAt(x, y);
    if (row < 0) return true;  // released on a title, a separator or beside the menu: it stays
    Highlight(row);
    Choose(row);
    return true;
}

// Dragging follows the pointer over the items and along the bar's titles; off the menu no item
// is highlighted, so that a release there plainly chooses nothing.
bool CMenuTracker::OnMouseDrag(int x, int y) {
    const int row = ItemRowAt(x, y);
    const int title = BarTitleAt(x, y);
    if (row >= 0 && row != row_) Highlight(row);
    if (title >= 0 && title != popup_) OpenPopup(title);
    // Only the first move off the menu clears the highlight and prompt; row_ is then -1, so later
    // moves do nothing here.
    if (row < 0 && title < 0 && !PopupRect().Contains(x, y) && row_ >= 0) {
        row_ = -1;
        frame_->OnMenuSelect(0);
        InvalidateRect(nullptr);
    }
    return true;
}

int CMenuTracker::BarColumn(int number) const { return MenuBarTitleColumn(menu_, number); }

CellRect CMenuTracker::PopupRect() const {
    int labels = 0;
    int shortcuts = 0;
    for (int index : items_) {
        labels = std::max(labels, Cp932Width(MenuLabel(menu_.items[index])));
        shortcuts = std::max(shortcuts, Cp932Width(MenuShortcut(menu_.items[index])));
    }
    CellRect r;
    // The box starts one cell left of its title, under the bar; the system menu's box sits at the
    // left edge under the caption.
    r.x = system_ ? 0 : BarColumn(popup_) - 1;
    r.y = system_ ? 1 : kMenuBarRow + 1;
    // For example, labels 8 cells wide and shortcuts 6 give 2 + 3 + 8 + 3 + 6 + 1 = 23; border
    // rows make the height the item count plus 2.
    r.width = 2 + 3 + labels + (shortcuts > 0 ? kShortcutGap + shortcuts : 0) + 1;
    r.height = static_cast<int>(items_.size()) + 2;
    return r;
}

void CMenuTracker::OnPaint(Screen& screen) {
    const CellRect r = PopupRect();
    screen.Fill(r.x, r.y, r.width, r.height);
    screen.DrawBox(r.x, r.y, r.width, r.height);
    for (size_t k = 0; k < items_.size(); ++k) {
        const ResMenuItem& item = menu_.items[items_[k]];
        const int y = r.y + 1 + static_cast<int>(k);
        if (item.flags & MF_SEPARATOR) {
            for (int x = r.x + 1; x < r.x + r.width - 1; ++x) screen.DrawGlyph(x, y, "─");
            continue;
        }
        bool checked = false;
        // Enabled state and check mark are asked of the frame on every paint, so they follow the
        // commands' current state.
        const bool enabled =
            system_ ? !(item.flags & MF_GRAYED) : frame_->IsCommandEnabled(item.id, &checked);
        uint8_t attr = enabled ? kAttrNone : Desktop::Get().DisabledAttr();
        if (static_cast<int>(k) == row_) attr |= kAttrReverse;
        screen.Fill(r.x + 1, y, r.width - 2, 1, attr);
        if (checked) screen.DrawGlyph(r.x + 2, y, "✓", 1, attr);
        const int labelX = r.x + 4;
        screen.DrawText(labelX, y, MenuLabel(item), attr);
        const int mark = MenuMnemonicOffset(item);
        if (mark >= 0 && enabled) {
            const std::string label = MenuLabel(item);
            screen.AddAttr(labelX + Cp932Width(label.substr(0, static_cast<size_t>(mark))), y, 1, 1,
                           kAttrUnderline);
        }
        // Right-aligned, leaving one blank cell before the right border.
        const std::string shortcut = MenuShortcut(item);
        if (!shortcut.empty())
            screen.DrawText(r.x + r.width - 2 - Cp932Width(shortcut), y, shortcut, attr);
    }
}
