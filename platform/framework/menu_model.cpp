/*
 * Reads a menu resource stored as a flat item array with depths. An item's text holds the label
 * and the shortcut, split by a tab.
 */
#include "platform/framework/menu_model.h"

#include <cctype>

#include "platform/framework/controls.h"

std::vector<int> MenuBarPopups(const ResMenu& menu) {
    std::vector<int> popups;
    for (int k = 0; k < menu.count; ++k)
        if (menu.items[k].depth == 0) popups.push_back(k);
    return popups;
}

std::vector<int> PopupItems(const ResMenu& menu, int popup) {
    std::vector<int> items;
    const int depth = menu.items[popup].depth + 1;
    // For example, depths [0,1,2,1,0] give popups {0,4}, and popup 0's items {1,3}. Item 2 is
    // skipped as deeper, and the scan stops at the first item not deeper than the popup.
    for (int k = popup + 1; k < menu.count && menu.items[k].depth >= depth; ++k)
        if (menu.items[k].depth == depth) items.push_back(k);
    return items;
}

namespace {

std::string BeforeTab(const ResMenuItem& item) {
    const std::string text = item.text != nullptr ? item.text : "";
    return text.substr(0, text.find('\t'));
}

}  // namespace

std::string MenuLabel(const ResMenuItem& item) { return StripMnemonic(BeforeTab(item)); }

std::string MenuShortcut(const ResMenuItem& item) {
    const std::string text = item.text != nullptr ? item.text : "";
    const size_t tab = text.find('\t');
    return tab == std::string::npos ? "" : text.substr(tab + 1);
}

int MenuMnemonicOffset(const ResMenuItem& item) {
    int mark = -1;
    StripMnemonic(BeforeTab(item), &mark);
    return mark;
}

char MenuMnemonic(const ResMenuItem& item) {
    const int mark = MenuMnemonicOffset(item);
    if (mark < 0) return 0;
    const std::string label = MenuLabel(item);
    const auto c = static_cast<unsigned char>(label[static_cast<size_t>(mark)]);
    // Only an ASCII byte counts; a double-byte lead gives 0, so such a mnemonic never matches a
    // key.
    return c < 0x80 ? static_cast<char>(std::toupper(c)) : 0;
}
