#pragma once

#include <vector>

#include "tools/rc/script.h"
#include "tools/rc/token_reader.h"

// One function per kind of resource, each called after the resource's header ("128 MENU")
// and reading up to its last END.

bool ParseMenu(TokenReader& in, Menu* menu);
bool ParseAccelerators(TokenReader& in, AccelTable* table);
bool ParseDialog(TokenReader& in, Dialog* dialog);
// Adds the table's strings to *strings; an id given twice is an error.
bool ParseStringTable(TokenReader& in, std::vector<StringEntry>* strings);
bool ParseVersionInfo(TokenReader& in, Version* version);
// Reads the .ico file the statement names and draws it as text.
bool ParseIcon(TokenReader& in, Icon* icon);
// LANGUAGE's two values, checked and dropped: every text is Japanese here.
bool SkipLanguage(TokenReader& in);
