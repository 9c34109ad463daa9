/*
 * Builds a container's controls from a template and moves the keyboard focus among them. Tab and
 * Shift+Tab walk the parent's children in order, wrapping around, to the next visible, enabled tab
 * stop that wants the focus. A radio group counts as one stop, which lands on its checked button.
 * The arrow keys move within a radio group and click the button they reach.
 */
#include "platform/framework/dialog_navigation.h"

#include <algorithm>
#include <vector>

#include "platform/framework/controls.h"
#include "platform/framework/template_layout.h"
#include "platform/framework/window_styles.h"
#include "platform/terminal/terminal_input.h"

namespace {

bool IsRadio(CWnd* w) {
    auto* button = dynamic_cast<CButton*>(w);
    return button != nullptr && button->ButtonType() == BS_AUTORADIOBUTTON;
}

bool CanFocus(CWnd* w) { return w->IsWindowVisible() && w->IsWindowEnabled() && w->WantsFocus(); }

// The control that Tab lands on for w's tab stop: within a radio group, the checked one.
CWnd* LandingOf(CWnd* w) {
    if (!IsRadio(w)) return w;
    for (CWnd* radio : RadioGroupOf(w))
        if (static_cast<CButton*>(radio)->GetCheck()) return radio;
    return w;
}

}  // namespace

void CreateTemplateControls(CWnd* parent, const ResDialog& dialog, int originX, int originY) {
    const TemplateLayout layout = LayOutTemplate(dialog);
    for (int k = 0; k < dialog.count; ++k) {
        CellRect r = layout.cells[static_cast<size_t>(k)];
        r.x += originX;
        r.y += originY;
        parent->OwnChild(CreateControl(parent, dialog.items[k], r));
    }
}

CWnd* NextTabStop(CWnd* parent, CWnd* from, bool forward) {
    const std::vector<CWnd*>& all = parent->Children();
    const int count = static_cast<int>(all.size());
    if (count == 0) return nullptr;
    int at = static_cast<int>(std::find(all.begin(), all.end(), from) - all.begin());
    // If the focus is not among the children, the walk starts just before the first child going
    // forward, or just after the last child going back.
    if (at == count) at = forward ? -1 : count;
    // The focused button's own radio group is skipped, so Tab leaves the group instead of stepping
    // through it.
    const std::vector<CWnd*> group = IsRadio(from) ? RadioGroupOf(from) : std::vector<CWnd*>{};
    for (int step = 1; step <= count; ++step) {
        CWnd* w =
            all[static_cast<size_t>(((at + (forward ? step : -step)) % count + count) % count)];
        if (std::find(group.begin(), group.end(), w) != group.end()) continue;  // same group
        if ((w->GetStyle() & WS_TABSTOP) && CanFocus(w)) return LandingOf(w);
    }
    // If a full circle finds no other stop, the focus stays as it was, which may be null.
    return from;
}

CWnd* FirstTabStop(CWnd* parent) {
    for (CWnd* w : parent->Children())
        if ((w->GetStyle() & WS_TABSTOP) && CanFocus(w)) return LandingOf(w);
    return nullptr;
}

bool HandleNavigationKey(CWnd* parent, const KeyEvent& key) {
    CWnd* focus = CWnd::GetFocus();
    if (key.key == Key::kTab || key.key == Key::kBackTab) {
        CWnd* next = NextTabStop(parent, focus, key.key == Key::kTab);
        if (next == nullptr) return true;
        next->SetFocus();
        // A field reached by Tab has its whole text selected, so that typing replaces it.
        if (auto* edit = dynamic_cast<CEdit*>(next)) edit->SelectAll();
        return true;
    }
    const bool back = key.key == Key::kUp || key.key == Key::kLeft;
    const bool ahead = key.key == Key::kDown || key.key == Key::kRight;
    if ((!back && !ahead) || focus == nullptr || !IsRadio(focus)) return false;
    const std::vector<CWnd*> group = RadioGroupOf(focus);
    const auto at = std::find(group.begin(), group.end(), focus) - group.begin();
    const auto size = static_cast<long>(group.size());
    CWnd* next = group[static_cast<size_t>(((at + (ahead ? 1 : -1)) % size + size) % size)];
    next->SetFocus();
    // Clicking is what checks the button, so moving with an arrow also changes the choice.
    static_cast<CButton*>(next)->Click();
    return true;
}
