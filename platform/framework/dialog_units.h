#pragma once

#include "platform/framework/wnd.h"

// Dialog units become character cells: four units across make a cell, eight units down.
constexpr int kDialogUnitsPerColumn = 4;
constexpr int kDialogUnitsPerRow = 8;

// The cells that a rectangle of dialog units covers: every column it touches, and the rows
// from the one nearest its top edge down to the one its bottom edge reaches. Japanese text
// takes more cells than the units allowed for it, so controls get every cell they touch.
inline CellRect DialogUnitsToCells(int x, int y, int cx, int cy) {
    CellRect r;
    r.x = x / kDialogUnitsPerColumn;
    r.y = (y + kDialogUnitsPerRow / 2) / kDialogUnitsPerRow;
    r.width = (x + cx + kDialogUnitsPerColumn - 1) / kDialogUnitsPerColumn - r.x;
    r.height = (y + cy + kDialogUnitsPerRow - 1) / kDialogUnitsPerRow - r.y;
    if (r.width < 1) r.width = 1;
    if (r.height < 1) r.height = 1;
    return r;
}
