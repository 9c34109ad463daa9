#include "platform/framework/template_layout.h"

#include <algorithm>
#include <cstring>

#include "platform/framework/controls.h"
#include "platform/framework/dialog_units.h"
#include "platform/system/cp932_chars.h"

namespace {

constexpr int kGapCells = 1;  // the blank between a text and the control to its right
constexpr int kOneLineUnits = 2 * kDialogUnitsPerRow;

bool IsClass(const ResDialogItem& item, const char* className) {
    return std::strcmp(item.className, className) == 0;
}

DWORD ButtonType(const ResDialogItem& item) { return item.style & BS_TYPEMASK; }

bool SharesRows(const CellRect& a, const CellRect& b) {
    return a.y < b.y + b.height && b.y < a.y + a.height;
}

// The column where the text of cells[k] must end (exclusive): a blank before the nearest
// control to its right on its rows, the border of a group box around it, or the template's
// right edge.
int TextEnd(const ResDialog& dialog, const std::vector<CellRect>& cells, size_t k, int width) {
    const CellRect& r = cells[k];
    int end = width;
    for (size_t j = 0; j < cells.size(); ++j) {
        const CellRect& s = cells[j];
        if (j == k || !SharesRows(r, s)) continue;
        const bool around = IsGroupBox(dialog.items[j]) && s.x < r.x && r.x < s.x + s.width;
        if (around) end = std::min(end, s.x + s.width - 1);
        if (s.x > r.x) end = std::min(end, s.x - kGapCells);
    }
    return end;
}

// Makes `count` columns of room at column `at`: what starts there or right of it moves right,
// and what spans it widens, but for static texts, whose lines would break anew.
void InsertColumns(const ResDialog& dialog, int at, int count, TemplateLayout* layout) {
    for (size_t k = 0; k < layout->cells.size(); ++k) {
        CellRect& c = layout->cells[k];
        if (c.x >= at)
            c.x += count;
        else if (c.x + c.width > at && !IsClass(dialog.items[k], "Static"))
            c.width += count;
    }
    layout->width += count;
}

void GiveLabelsRoom(const ResDialog& dialog, TemplateLayout* layout) {
    for (size_t k = 0; k < layout->cells.size(); ++k) {
        if (!IsLabel(dialog.items[k])) continue;
        const int need = TextCells(dialog.items[k]);
        const int end = TextEnd(dialog, layout->cells, k, layout->width);
        const CellRect& r = layout->cells[k];
        if (r.x + need > end) InsertColumns(dialog, end, r.x + need - end, layout);
        layout->cells[k].width = std::max(layout->cells[k].width, need);
    }
}

void GiveButtonTextsRoom(const ResDialog& dialog, TemplateLayout* layout) {
    for (size_t k = 0; k < layout->cells.size(); ++k) {
        if (!IsCheckOrRadio(dialog.items[k])) continue;
        const int end = TextEnd(dialog, layout->cells, k, layout->width);
        CellRect& r = layout->cells[k];
        r.width = std::max(r.width, std::min(TextCells(dialog.items[k]), end - r.x));
    }
}

}  // namespace

bool IsLabel(const ResDialogItem& item) {
    return IsClass(item, "Static") && (item.style & SS_TYPEMASK) == SS_LEFT &&
           item.cy < kOneLineUnits && item.text != nullptr && item.text[0] != '\0';
}

bool IsGroupBox(const ResDialogItem& item) {
    return IsClass(item, "Button") && ButtonType(item) == BS_GROUPBOX;
}

bool IsCheckOrRadio(const ResDialogItem& item) {
    return IsClass(item, "Button") &&
           (ButtonType(item) == BS_AUTOCHECKBOX || ButtonType(item) == BS_AUTORADIOBUTTON);
}

int TextCells(const ResDialogItem& item) {
    const std::string text = item.text != nullptr ? item.text : "";
    const bool plain = IsClass(item, "Static") && (item.style & SS_NOPREFIX) != 0;
    const int mark = IsCheckOrRadio(item) ? kButtonMarkCells : 0;
    return mark + Cp932Width(plain ? text : StripMnemonic(text));
}

TemplateLayout LayOutTemplate(const ResDialog& dialog) {
    TemplateLayout layout;
    const CellRect size = DialogUnitsToCells(0, 0, dialog.cx, dialog.cy);
    layout.width = size.width;
    layout.height = size.height;
    for (int k = 0; k < dialog.count; ++k) {
        const ResDialogItem& item = dialog.items[k];
        layout.cells.push_back(DialogUnitsToCells(item.x, item.y, item.cx, item.cy));
    }
    GiveLabelsRoom(dialog, &layout);
    GiveButtonTextsRoom(dialog, &layout);
    return layout;
}
