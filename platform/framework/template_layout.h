#pragma once

#include <vector>

#include "platform/framework/resources.h"
#include "platform/framework/wnd.h"

// Where the controls of a dialog template stand in cells. Each control first covers the cells
// that its dialog units touch (platform/framework/dialog_units.h). Japanese texts take more cells
// than the units allowed for them, so texts then get room:
// - a label (a left-aligned static text of one line) takes the free cells to its right; where
//   a control stands in its way, columns are inserted before that control across the whole
//   template (what starts right of them moves, what spans them widens, but for static texts),
//   so that every label reads on one row with a blank before the control it names;
// - a check box or radio button takes the free cells to its right, up to the next control or
//   the border of its group box, and its text wraps within them.
// Nothing moves up or down, and no control comes to lie over another.
struct TemplateLayout {
    std::vector<CellRect> cells;  // one for each item, in template order
    int width = 0;                // the template's size in cells
    int height = 0;
};

TemplateLayout LayOutTemplate(const ResDialog& dialog);

// Cells of a static text, check box or radio button's text as drawn: "&" marks removed (unless
// SS_NOPREFIX), and the "(*) " or "[x] " before a button's text counted.
int TextCells(const ResDialogItem& item);

// What kind of control a template item is.
bool IsLabel(const ResDialogItem& item);
bool IsGroupBox(const ResDialogItem& item);
bool IsCheckOrRadio(const ResDialogItem& item);
