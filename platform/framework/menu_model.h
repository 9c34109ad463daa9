#pragma once

#include <string>
#include <vector>

#include "platform/framework/resources.h"

// Reading a menu resource: the bar's popups, their items, texts and mnemonics.

// Indexes of the menu bar's popups (items of depth 0).
std::vector<int> MenuBarPopups(const ResMenu& menu);
// Indexes of the items of the popup at `popup`.
std::vector<int> PopupItems(const ResMenu& menu, int popup);
// The label (before "\t", without "&") and the shortcut text (after "\t") of an item.
std::string MenuLabel(const ResMenuItem& item);
std::string MenuShortcut(const ResMenuItem& item);
// The mnemonic letter of an item, upper case, or 0.
char MenuMnemonic(const ResMenuItem& item);
// The byte offset of the mnemonic within MenuLabel, or -1.
int MenuMnemonicOffset(const ResMenuItem& item);

// The system menu of a frame: minimise and close are the commands it allows.
const ResMenu& SystemMenu();
