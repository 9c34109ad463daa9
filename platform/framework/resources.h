#pragma once

#include "platform/framework/win_types.h"

// The program's resources as the framework reads them: tables that tools/rc generates at
// build time from the program's resource script, handed to the framework with its application
// object. Every text is a CP932 byte string.

// Menu item flags.
constexpr unsigned MF_POPUP = 0x0010;
constexpr unsigned MF_SEPARATOR = 0x0800;
constexpr unsigned MF_GRAYED = 0x0001;
constexpr unsigned MF_DISABLED = 0x0002;  // INACTIVE in the script
constexpr unsigned MF_CHECKED = 0x0008;

// One item of a menu in depth-first order: a popup's items follow it with depth + 1.
struct ResMenuItem {
    int depth;  // 0 for the menu bar's popups
    unsigned flags;
    UINT id;           // 0 for popups and separators
    const char* text;  // with "&" before the mnemonic and "\t" before the shortcut text
};

struct ResMenu {
    UINT id;
    const ResMenuItem* items;
    int count;
};

// Accelerator flags, as in the resource script.
constexpr unsigned FVIRTKEY = 0x01;
constexpr unsigned FSHIFT = 0x04;
constexpr unsigned FCONTROL = 0x08;
constexpr unsigned FALT = 0x10;

struct ResAccel {
    unsigned flags;
    UINT key;  // a virtual-key code (VK_*, or the upper-case letter or digit)
    UINT id;
};

struct ResAccelTable {
    UINT id;
    const ResAccel* items;
    int count;
};

// A control of a dialog template (styles: platform/framework/window_styles.h). Places are in dialog
// units.
struct ResDialogItem {
    const char* className;  // "Button", "Edit", "Static"
    const char* text;       // for an icon control, the icon's resource id as text ("128")
    UINT id;                // IDC_STATIC is (UINT)-1
    DWORD style;            // with WS_CHILD | WS_VISIBLE and the class's defaults added
    int x, y, cx, cy;
};

struct ResDialog {
    UINT id;
    DWORD style;
    int x, y, cx, cy;
    const char* caption;  // "" when none
    int fontSize;
    const char* fontName;
    const ResDialogItem* items;  // in tab order
    int count;
};

struct ResString {
    UINT id;
    const char* text;
};

// An icon as rows of CP932 text drawn where the icon stands (the terminal has no pixels).
struct ResIcon {
    UINT id;
    const char* const* rows;
    int rowCount;
};

struct ResVersionValue {
    const char* name;  // "FileDescription", "ProductName", ...
    const char* value;
};

struct ResVersion {
    unsigned fileVersion[4];
    unsigned productVersion[4];
    const ResVersionValue* values;  // the StringFileInfo block
    int valueCount;
};

struct ResourceTables {
    const ResMenu* menus;
    int menuCount;
    const ResAccelTable* accelTables;
    int accelTableCount;
    const ResDialog* dialogs;
    int dialogCount;
    const ResString* strings;  // sorted by id
    int stringCount;
    const ResIcon* icons;
    int iconCount;
    ResVersion version;
};

// Lookups over the tables the application was made with (CWinApp); null when there is no such
// resource, or no application.
const ResMenu* FindMenuResource(UINT id);
const ResAccelTable* FindAccelResource(UINT id);
const ResDialog* FindDialogResource(UINT id);
const ResIcon* FindIconResource(UINT id);
// The string of the string table, or null.
const char* FindStringResource(UINT id);
