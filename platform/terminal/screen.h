#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/ambiguous_width.h"

// A screen of character cells that the windows draw into; the terminal shows it. Texts come
// in CP932: a double-byte character takes two cells, a single byte (half-width katakana
// included) one. Cells hold what the terminal prints, in UTF-8.

enum CellAttr : uint8_t {
    kAttrNone = 0,
    kAttrBold = 1,
    kAttrReverse = 2,
    kAttrUnderline = 4,
    kAttrDim = 8,
    kAttrShade = 16,  // dark text on a light grey: a quiet note, on terminals with colours
    kAttrGrey = 32,   // grey text, on terminals with colours: many do not draw kAttrDim
};

struct Cell {
    std::string glyph;  // UTF-8; "" for the right half of a two-cell glyph
    uint8_t width = 1;  // 1, or 2 for the left half of a two-cell glyph
    uint8_t attr = kAttrNone;
    bool operator==(const Cell& other) const {
        return glyph == other.glyph && width == other.width && attr == other.attr;
    }
};

class Screen {
  public:
    Screen(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Changes the size; the screen is then blank.
    void Resize(int width, int height);
    // Fills every cell with a blank.
    void Clear();

    // Draws CP932 text from (x, y), one cell per single byte and two per double-byte
    // character, clipped to the screen and to columns before clipRight. A double-byte
    // character that would straddle the clip is drawn as a blank. Control bytes show as "?".
    // Returns the column after the text (as if unclipped).
    int DrawText(int x, int y, const std::string& cp932, uint8_t attr = kAttrNone,
                 int clipRight = 1 << 30);
    // Draws one glyph given in UTF-8 (box drawing, marks) of the given width.
    void DrawGlyph(int x, int y, const char* utf8, int width = 1, uint8_t attr = kAttrNone);
    // Fills a rectangle with blanks of an attribute.
    void Fill(int x, int y, int width, int height, uint8_t attr = kAttrNone);
    // Draws a single-line box (┌─┐│└┘) on the rectangle's edge.
    void DrawBox(int x, int y, int width, int height, uint8_t attr = kAttrNone);
    // Adds attribute bits to the cells of a rectangle.
    void AddAttr(int x, int y, int width, int height, uint8_t attr);
    // Copies the width x height cells of source from (sourceX, sourceY) to (x, y), clipped to
    // this screen; a two-cell glyph that the rectangle cuts in half arrives as a blank. Cells
    // outside source arrive as blanks. The cursor is not copied.
    void Blit(const Screen& source, int sourceX, int sourceY, int width, int height, int x, int y);

    const Cell& At(int x, int y) const;

    void SetCursor(int x, int y, bool visible) {
        cursorX_ = x;
        cursorY_ = y;
        cursorVisible_ = visible;
    }
    int CursorX() const { return cursorX_; }
    int CursorY() const { return cursorY_; }
    bool CursorVisible() const { return cursorVisible_; }

    // Row y as UTF-8 text, each glyph once, trailing blanks kept (tests compare pictures).
    std::string RowText(int y) const;
    // All rows joined with "\n".
    std::string ToText() const;

  private:
    Cell& CellAt(int x, int y);
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Puts a glyph of width cells at (x, y), or blanks where it would be cut by the screen's
    // edges or by clipRight.
    void PutClipped(int x, int y, const char* utf8, int width, uint8_t attr, int clipRight);
    // Puts a glyph that lies wholly on the screen.
    void Put(int x, int y, const char* utf8, int width, uint8_t attr);
    // Blanks the halves of two-cell glyphs that a glyph at x..x+width-1 would cut in two.
    void BreakWideGlyphs(int x, int y, int width);

    int width_;
    int height_;
    std::vector<Cell> cells_;
    int cursorX_ = 0;
    int cursorY_ = 0;
    bool cursorVisible_ = false;
};

// The escape sequences that turn what the terminal shows (previous) into current: only the
// cells that changed, then the cursor. With previous null (or of another size) everything
// is drawn. Where the terminal draws ambiguous characters two cells wide, one-cell box lines
// and marks are drawn with ASCII stand-ins (+, -, |), so that every row keeps its columns.
std::string RenderScreen(const Screen* previous, const Screen& current,
                         AmbiguousWidth ambiguous = AmbiguousWidth::kNarrow);
