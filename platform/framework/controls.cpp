/*
 * Implements the cell-drawn dialog controls (edit fields, buttons of each style, static texts and
 * icons) and the helpers they share. CreateControl picks a class from a template item's class
 * name, and any item that is not Edit or Button becomes a static. Each control paints itself on a
 * Screen in OnPaint and reacts to OnKey and OnClick. A change marks the control for repainting
 * with InvalidateRect and tells the parent through NotifyParent. An edit field keeps its text,
 * caret and selection in an EditText and holds only a sideways scroll of its own, which
 * KeepCaretInView adjusts after every caret move.
 */
#include "platform/framework/controls.h"

#include <algorithm>
#include <cstdlib>

#include "platform/framework/desktop.h"
#include "platform/framework/text_wrap.h"
#include "platform/system/code_page.h"
#include "platform/system/cp932_chars.h"
#include "platform/terminal/screen.h"
#include "platform/terminal/terminal_input.h"

namespace {

// Added to every template style, so each control is a visible child whatever its template says.
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE;

// Draws CP932 text wrapped within a rectangle, each line centred when asked.
void DrawWrapped(Screen& screen, const CellRect& r, const std::string& text, bool centred,
                 bool middle, uint8_t attr) {
    // Centred text is wrapped evenly, and its indent halves the spare cells: a 6-cell line in a
    // 10-cell rectangle starts 2 cells in.
    const std::vector<std::string> lines =
        centred ? WrapCp932Evenly(text, r.width) : WrapCp932(text, r.width);
    const int count = static_cast<int>(lines.size());
    // With middle set, 3 lines in a 7-row rectangle start 2 rows down; text that fills or
    // overflows the rectangle starts at its top.
    const int top = middle && count < r.height ? r.y + (r.height - count) / 2 : r.y;
    // Lines below the rectangle are dropped, and each line is passed the rectangle's right edge as
    // its limit.
    for (int k = 0; k < count && top + k < r.y + r.height; ++k) {
        const int indent = centred ? (r.width - Cp932Width(lines[k])) / 2 : 0;
        screen.DrawText(r.x + indent, top + k, lines[k], attr, r.x + r.width);
    }
}

}  // namespace

// Walks the text one CP932 character at a time, so a trail byte that equals '&' inside a
// double-byte character is never taken for a mark; markAt stays -1 when there is no mark.
std::string StripMnemonic(const std::string& text, int* markAt) {
    std::string plain;
    if (markAt != nullptr) *markAt = -1;
    for (size_t at = 0; at < text.size();) {
        const size_t length = Cp932CharLength(text, at);
        // A lone '&' at the very end is kept as text. For "Save &As" the result is "Save As" with
        // the mark at byte 5.
        if (length == 1 && text[at] == '&' && at + 1 < text.size()) {
            ++at;
            // For "&&" the second '&' is copied as a literal and no mark is recorded; when there
            // are several marks, the last one wins.
            if (text[at] != '&' && markAt != nullptr) *markAt = static_cast<int>(plain.size());
            // The marked character may be double-byte, so its whole length is copied.
            const size_t next = Cp932CharLength(text, at);
            plain += text.substr(at, next);
            at += next;
            continue;
        }
        plain += text.substr(at, length);
        at += length;
    }
    return plain;
}

// The control must have a parent. The group starts at the last sibling before the control that has
// WS_GROUP, or at the control itself if it has WS_GROUP, or at index 0 if neither holds.
std::vector<CWnd*> RadioGroupOf(CWnd* control) {
    const std::vector<CWnd*>& siblings = control->GetParent()->Children();
    size_t first = 0;
    size_t at = 0;
    for (; at < siblings.size() && siblings[at] != control; ++at)
        if (siblings[at]->GetStyle() & WS_GROUP) first = at;
    if (at < siblings.size() && (siblings[at]->GetStyle() & WS_GROUP)) first = at;
    std::vector<CWnd*> group;
    // Collects from the start up to the next WS_GROUP sibling and keeps only auto radio buttons;
    // labels and other buttons in between are skipped.
    for (size_t k = first; k < siblings.size(); ++k) {
        if (k > first && (siblings[k]->GetStyle() & WS_GROUP)) break;
        auto* radio = dynamic_cast<CButton*>(siblings[k]);
        if (radio != nullptr && radio->ButtonType() == BS_AUTORADIOBUTTON) group.push_back(radio);
    }
    return group;
}

// Any class name other than Edit or Button, including an unknown one, yields a CStatic.
std::unique_ptr<CWnd> CreateControl(CWnd* parent, const ResDialogItem& item, const CellRect& rect) {
    const std::string className = item.className;
    if (className == "Edit") {
        auto edit = std::make_unique<CEdit>();
        edit->Create(parent, item.id, item.style, rect);
        return edit;
    }
    if (className == "Button") {
        auto button = std::make_unique<CButton>();
        button->Create(parent, item.text, item.id, item.style, rect);
        return button;
    }
    auto label = std::make_unique<CStatic>();
    label->Create(parent, item.text, item.id, item.style, rect);
    return label;
}

// Edit fields.

bool CEdit::Create(CWnd* parent, UINT id, DWORD style, const CellRect& rect) {
    CREATESTRUCT cs{style | kChildStyle};
    return CreateWindowObject(parent, id, style | kChildStyle, rect, &cs);
}

// The scroll is reset first, so the new text shows from its start as far as the caret, wherever
// EditText left it, allows.
void CEdit::SetText(const std::string& cp932, ChangeNotice notice) {
    edit_.SetText(cp932);
    scroll_ = 0;
    KeepCaretInView();
    Changed(notice);
}

// An unchanged width keeps the scroll. Otherwise the field moves first, because KeepCaretInView
// reads the new width from the rectangle.
void CEdit::SetWidth(int width) {
    CellRect r = GetCellRect();
    if (r.width == width) return;
    r.width = width;
    MoveWindow(r);
    scroll_ = 0;  // as much of the text from its start as the caret allows
    KeepCaretInView();
    InvalidateRect(nullptr);
}

void CEdit::SelectAll() {
    edit_.SelectAll();
    KeepCaretInView();
    InvalidateRect(nullptr);
}

// The offsets are bytes of the CP932 text, not cells or characters, narrowed to int.
void CEdit::GetSel(int* start, int* end) const {
    *start = static_cast<int>(edit_.SelectionStart());
    *end = static_cast<int>(edit_.SelectionEnd());
}

// Always repaints; EN_CHANGE goes to the parent only for kSend, so a form filled with kHold
// receives no change notices.
void CEdit::Changed(ChangeNotice notice) {
    InvalidateRect(nullptr);
    if (notice == ChangeNotice::kSend) NotifyParent(EN_CHANGE);
}

// Scrolls by the least amount. With width 10 and scroll 0, a caret at column 12 gives scroll 3,
// which shows columns 3 to 12; a caret left of the view becomes the first visible column.
void CEdit::KeepCaretInView() {
    const int caret = edit_.CaretColumn();
    const int width = GetCellRect().width;
    if (caret < scroll_) scroll_ = caret;
    if (caret >= scroll_ + width) scroll_ = caret - width + 1;
}

// Returns true for each key it handles, including typed text that cannot be converted, which is
// dropped without a change; any other key returns false for the caller.
bool CEdit::OnKey(const KeyEvent& key) {
    bool changed = false;
    switch (key.key) {
        case Key::kText: {
            std::string cp932;
            if (!LocaleToCp932(key.text, &cp932)) return true;  // no such character in CP932
            // Only the edits report a change; caret moves pass shift on to EditText and only
            // repaint.
            changed = edit_.Insert(cp932);
            break;
        }
        case Key::kBackspace:
            changed = edit_.Backspace();
            break;
        case Key::kDelete:
            changed = edit_.Delete();
            break;
        case Key::kLeft:
            edit_.Left(key.shift);
            break;
        case Key::kRight:
            edit_.Right(key.shift);
            break;
        case Key::kHome:
            edit_.Home(key.shift);
            break;
        case Key::kEnd:
            edit_.End(key.shift);
            break;
        default:
            return false;
    }
    // The caret may have moved in any case, so the view is adjusted before the repaint.
    KeepCaretInView();
    if (changed)
        Changed();
    else
        InvalidateRect(nullptr);
    return true;
}

// Maps the clicked cell through the scroll: the field's fourth cell with scroll 5 asks for column
// 8, and EditText decides where the caret lands.
bool CEdit::OnClick(int x, int /*y*/) {
    SetFocus();
    edit_.SetCaretToColumn(scroll_ + x - GetCellRect().x);
    KeepCaretInView();
    InvalidateRect(nullptr);
    return true;
}

void CEdit::OnPaint(Screen& screen) {
    const CellRect& r = GetCellRect();
    // Enabled fields are underlined across their whole width; disabled fields take the desktop's
    // disabled attribute.
    const uint8_t attr = IsWindowEnabled() ? kAttrUnderline : Desktop::Get().DisabledAttr();
    screen.Fill(r.x, r.y, r.width, 1, attr);
    // Draw from the first character that starts at or after the scroll position.
    std::string visible;
    int skipped = 0;
    const std::string& text = edit_.Text();
    size_t at = 0;
    // Whole characters are skipped until their cells reach the scroll. With scroll 3 and two
    // double-width characters, skipped ends at 4, so the text is drawn one cell in and the first
    // cell stays blank.
    while (at < text.size() && skipped < scroll_) {
        const size_t length = Cp932CharLength(text, at);
        skipped += Cp932Width(text.substr(at, length));
        at += length;
    }
    screen.DrawText(r.x + (skipped - scroll_), r.y, text.substr(at), attr, r.x + r.width);
    if (GetFocus() != this) return;  // the selection shows in the focused field only
    // A terminal's block cursor would turn one selected cell back: the selection shows alone.
    if (edit_.HasSelection())
        PaintSelection(screen);
    else
        screen.SetCursor(r.x + edit_.CaretColumn() - scroll_, r.y, true);
}

// The selected cells in reverse video, those in view.
void CEdit::PaintSelection(Screen& screen) const {
    // Turns the selection's byte offsets into cells by measuring the text before each, then shifts
    // them by the scroll. With scroll 2, cells [1,5) show at field cells [0,3), and the clamps cut
    // whatever lies outside the view.
    if (!edit_.HasSelection()) return;
    const CellRect& r = GetCellRect();
    const std::string& text = edit_.Text();
    const int from = Cp932Width(text.substr(0, edit_.SelectionStart())) - scroll_;
    const int to = Cp932Width(text.substr(0, edit_.SelectionEnd())) - scroll_;
    const int left = std::max(from, 0);
    const int right = std::min(to, r.width);
    // Nothing is drawn when the selection lies wholly outside the view.
    if (right > left) screen.AddAttr(r.x + left, r.y, right - left, 1, kAttrReverse);
}

// Buttons.

bool CButton::Create(CWnd* parent, const char* text, UINT id, DWORD style, const CellRect& rect) {
    text_ = text;
    CREATESTRUCT cs{style | kChildStyle};
    return CreateWindowObject(parent, id, style | kChildStyle, rect, &cs);
}

void CButton::SetCheck(int check) {
    checked_ = check != 0;
    InvalidateRect(nullptr);
}

// A disabled button neither changes nor notifies. BN_CLICKED is sent after the check changes, so
// the parent reads the new state.
void CButton::Click() {
    if (!IsWindowEnabled()) return;
    if (ButtonType() == BS_AUTOCHECKBOX) SetCheck(!checked_);
    // A radio button without a parent is left unchecked.
    if (ButtonType() == BS_AUTORADIOBUTTON && GetParent() != nullptr) {
        // Check this one and clear the others of its group.
        for (CWnd* sibling : RadioGroupOf(this))
            if (auto* radio = dynamic_cast<CButton*>(sibling)) radio->SetCheck(radio == this);
    }
    NotifyParent(BN_CLICKED);
}

bool CButton::OnKey(const KeyEvent& key) {
    // Only a typed space presses the button; any other key, Enter included, is left to the caller.
    if (key.key == Key::kText && key.text == " ") {
        Click();
        return true;
    }
    return false;
}

// A group box returns false and takes neither focus nor the click; other buttons take focus before
// the click, so they repaint as focused.
bool CButton::OnClick(int /*x*/, int /*y*/) {
    if (ButtonType() == BS_GROUPBOX) return false;
    SetFocus();
    Click();
    return true;
}

void CButton::OnPaint(Screen& screen) {
    const CellRect& r = GetCellRect();
    int mark = -1;
    const std::string label = StripMnemonic(text_, &mark);
    const bool focused = GetFocus() == this;
    const uint8_t attr = IsWindowEnabled() ? kAttrNone : Desktop::Get().DisabledAttr();
    const int middle = r.y;  // a push button's face stands on its first row
    switch (ButtonType()) {
        // The label sits on the top border one cell in and is cut before the right corner.
        case BS_GROUPBOX:
            screen.DrawBox(r.x, r.y, r.width, r.height, attr);
            screen.DrawText(r.x + 1, r.y, label, attr, r.x + r.width - 1);
            return;
        case BS_AUTOCHECKBOX:
        case BS_AUTORADIOBUTTON: {
            const bool radio = ButtonType() == BS_AUTORADIOBUTTON;
            const std::string box = radio ? (checked_ ? "(*)" : "( )") : (checked_ ? "[x]" : "[ ]");
            screen.DrawText(r.x, r.y, box, attr, r.x + r.width);
            // The layout gave the text the free cells beside the box.
            const CellRect text{r.x + kButtonMarkCells, r.y, r.width - kButtonMarkCells, r.height};
            // Focus shows as reverse video on the text and the cursor on the mark's inner cell.
            DrawWrapped(screen, text, label, false, false, focused ? attr | kAttrReverse : attr);
            if (focused) screen.SetCursor(r.x + 1, r.y, true);
            return;
        }
        // A 4-cell label makes an 8-cell face, which starts 2 cells into a 12-cell button; the
        // cursor sits on the label's first cell.
        default: {
            const std::string face = "[ " + label + " ]";
            const int left = r.x + (r.width - Cp932Width(face)) / 2;
            const bool isDefault = ButtonType() == BS_DEFPUSHBUTTON;
            screen.DrawText(left, middle, face,
                            static_cast<uint8_t>(attr | (focused ? kAttrReverse : 0) |
                                                 (isDefault ? kAttrBold : 0)));
            if (focused) screen.SetCursor(left + 2, middle, true);
        }
    }
}

// Static texts and icons.

bool CStatic::Create(CWnd* parent, const char* text, UINT id, DWORD style, const CellRect& rect) {
    text_ = text;
    CREATESTRUCT cs{style | kChildStyle};
    return CreateWindowObject(parent, id, style | kChildStyle, rect, &cs);
}

void CStatic::OnPaint(Screen& screen) {
    const CellRect& r = GetCellRect();
    const DWORD type = GetStyle() & SS_TYPEMASK;
    // An icon's text is its numeric resource id; atoi makes text that is not a number into 0, and
    // an id with no icon draws nothing.
    if (type == SS_ICON) {
        if (const ResIcon* icon = FindIconResource(static_cast<UINT>(std::atoi(text_.c_str()))))
            for (int row = 0; row < icon->rowCount; ++row)
                screen.DrawText(r.x, r.y + row, icon->rows[row]);
        return;
    }
    // SS_NOPREFIX shows '&' as typed; otherwise the marks are removed.
    const std::string text = (GetStyle() & SS_NOPREFIX) ? text_ : StripMnemonic(text_);
    const bool centred = type == SS_CENTER;
    const bool middle = (GetStyle() & SS_CENTERIMAGE) != 0;
    if (!(GetStyle() & SS_SUNKEN)) {
        DrawWrapped(screen, r, text, centred, middle, kAttrNone);
        return;
    }
    // A sunken note: a light shade behind the text where there are colours, else a frame.
    if (Desktop::Get().HasColours()) {
        screen.Fill(r.x, r.y, r.width, r.height, kAttrShade);
        DrawWrapped(screen, r, text, centred, middle, kAttrShade);
        return;
    }
    // A full frame is drawn only if the text wrapped to the inner width fits the inner height: a
    // 5-row static leaves 3 rows, which is enough for 3 lines.
    const CellRect inside{r.x + 1, r.y + 1, r.width - 2, r.height - 2};
    const bool roomForFrame =
        inside.height >= static_cast<int>(WrapCp932(text, inside.width).size());
    if (roomForFrame) {
        screen.DrawBox(r.x, r.y, r.width, r.height);
        DrawWrapped(screen, inside, text, centred, middle, kAttrNone);
        return;
    }
    for (int y = r.y; y < r.y + r.height; ++y) {  // no room above and below: the sides alone
        screen.DrawGlyph(r.x, y, "│");
        screen.DrawGlyph(r.x + r.width - 1, y, "│");
    }
    // The text keeps the full height but only the width between the two side bars.
    DrawWrapped(screen, CellRect{inside.x, r.y, inside.width, r.height}, text, centred, middle,
                kAttrNone);
}
