/*
 * Turns a MENU resource's BEGIN…END body into a flat, depth-first list of MenuItem records.
 * ParseMenuItems reads one block and hands each POPUP to ParsePopup and each MENUITEM to
 * ParseMenuItem. A popup is pushed before its children, which a recursive ParseMenuItems reads one
 * level deeper, so children follow their popup in the vector with depth one greater. Option words
 * after an item are ORed into its flags by ParseMenuOptions.
 */
#include "platform/framework/resources.h"
#include "tools/rc/resource_parsers.h"

namespace {

struct MenuOption {
    const char* word;
    unsigned flag;
};

// Matched case-insensitively through IsWord; INACTIVE stands for MF_DISABLED.
constexpr MenuOption kMenuOptions[] = {
    {"GRAYED", MF_GRAYED},
    {"INACTIVE", MF_DISABLED},
    {"CHECKED", MF_CHECKED},
};

// Only peeks at the token ahead: the caller takes it when this returns true.
bool LookUpMenuOption(TokenReader& in, unsigned* flag) {
    for (const MenuOption& option : kMenuOptions) {
        if (in.IsWord(option.word)) {
            *flag = option.flag;
            return true;
        }
    }
    return false;
}

// Options after an item, with or without commas: ", GRAYED CHECKED".
bool ParseMenuOptions(TokenReader& in, unsigned* flags) {
    for (;;) {
        const bool comma = in.AcceptPunct(',');
        unsigned flag = 0;
        if (!LookUpMenuOption(in, &flag)) {
            // A comma commits to an option, so "," followed by any other token fails, while a
            // non-option with no comma ends the list and leaves that token unread.
            return comma ? in.Fail("unknown menu option " + Describe(in.Peek())) : true;
        }
        in.Take();
        *flags |= flag;
    }
}

bool ParseMenuItems(TokenReader& in, int depth, std::vector<MenuItem>* items);

bool ParsePopup(TokenReader& in, int depth, std::vector<MenuItem>* items) {
    // Example: POPUP "File" BEGIN MENUITEM "Open", 1 END at depth 0 yields {0, MF_POPUP, 0,
    // "File"} and then {1, 0, 1, "Open"}.
    MenuItem popup;
    popup.depth = depth;
    popup.flags = MF_POPUP;
    // A popup keeps id 0, and its flags start as MF_POPUP so any options are added to it.
    if (!in.ParseText(&popup.text) || !ParseMenuOptions(in, &popup.flags)) return false;
    items->push_back(popup);
    return ParseMenuItems(in, depth + 1, items);
}

bool ParseMenuItem(TokenReader& in, int depth, std::vector<MenuItem>* items) {
    MenuItem item;
    item.depth = depth;
    if (in.AcceptWord("SEPARATOR")) {
        // A separator gets no text or id, and no options are read after it.
        item.flags = MF_SEPARATOR;
    } else if (!in.ParseText(&item.text) || !in.ExpectComma() || !in.ParseUint(&item.id) ||
               !ParseMenuOptions(in, &item.flags)) {
        return false;
    }
    items->push_back(item);
    return true;
}

bool ParseMenuItems(TokenReader& in, int depth, std::vector<MenuItem>* items) {
    return in.ParseBlock([&] {
        if (in.AcceptWord("POPUP")) return ParsePopup(in, depth, items);
        if (in.AcceptWord("MENUITEM")) return ParseMenuItem(in, depth, items);
        return in.Fail("expected POPUP, MENUITEM or END before " + Describe(in.Peek()));
    });
}

}  // namespace

bool ParseMenu(TokenReader& in, Menu* menu) { return ParseMenuItems(in, 0, &menu->items); }
