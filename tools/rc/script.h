/*
 * Plain records that the resource parsers fill in and the table writer turns into C++, one vector
 * per resource kind in ResourceScript.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/framework/win_types.h"

// A compiled resource script: what platform/framework/resources.h describes, with owned texts.
// Every text is already CP932.

struct MenuItem {
    // 0 for top-level items; a child has its popup's depth plus one.
    int depth = 0;
    unsigned flags = 0;
    // Left at 0 for popups and separators.
    UINT id = 0;
    std::string text;
};

struct Menu {
    UINT id = 0;
    std::vector<MenuItem> items;  // depth-first
};

struct Accel {
    unsigned flags = 0;
    UINT key = 0;
    UINT id = 0;
};

struct AccelTable {
    UINT id = 0;
    std::vector<Accel> items;
};

struct DialogItem {
    std::string className;
    std::string text;
    UINT id = 0;
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
};

struct Dialog {
    UINT id = 0;
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    int fontSize = 0;
    std::string fontName;
    std::vector<DialogItem> items;
};

struct StringEntry {
    UINT id = 0;
    std::string text;
};

struct Icon {
    UINT id = 0;
    // The icon drawn as text, one string per row.
    std::vector<std::string> rows;
};

struct VersionValue {
    std::string name;
    std::string value;
};

struct Version {
    // Four parts, each written as its own unsigned value in the generated tables.
    unsigned fileVersion[4] = {};
    unsigned productVersion[4] = {};
    std::vector<VersionValue> values;
};

struct ResourceScript {
    std::vector<Menu> menus;
    std::vector<AccelTable> accelTables;
    std::vector<Dialog> dialogs;
    std::vector<StringEntry> strings;  // sorted by id once the script is read
    std::vector<Icon> icons;
    // Set by the one VERSIONINFO a script may have; without one, version stays all zero and is
    // still written.
    bool hasVersion = false;
    Version version;
};
