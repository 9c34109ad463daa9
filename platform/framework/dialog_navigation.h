#pragma once

#include "platform/framework/resources.h"
#include "platform/framework/wnd.h"

struct KeyEvent;

// What a dialog and a form share: their controls come from a template, and the keyboard
// moves between them as in a dialog box.

// Creates the template's controls as children of parent, which owns them, their cells offset
// by origin.
void CreateTemplateControls(CWnd* parent, const ResDialog& dialog, int originX, int originY);

// The control that Tab (forward) or Shift+Tab moves to from `from`: the next one with
// WS_TABSTOP that takes the focus; in a radio group, its checked button.
CWnd* NextTabStop(CWnd* parent, CWnd* from, bool forward);
// The first control that the focus goes to when the dialog opens.
CWnd* FirstTabStop(CWnd* parent);

// Tab, Shift+Tab and the arrows within a radio group (which check the button they reach).
// True when the key was one of them.
bool HandleNavigationKey(CWnd* parent, const KeyEvent& key);
