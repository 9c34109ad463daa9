// RenderScreen: the escape sequences that bring the terminal from one screen to the next.

#include <cstdint>
#include <string>

#include "platform/terminal/screen.h"
#include "platform/terminal/utf8_length.h"

namespace {

constexpr char kResetAndClear[] = "\x1b[0m\x1b[2J";
constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kHideCursor[] = "\x1b[?25l";
constexpr char kBlank[] = " ";
constexpr int kUnknown = -1;
constexpr int kWide = 2;

struct SgrCode {
    uint8_t attr;
    const char* code;
};
// Grey is the palette's bright black; a shade is black on the palette's light grey.
constexpr SgrCode kSgrCodes[] = {{kAttrBold, "1"},    {kAttrDim, "2"},   {kAttrUnderline, "4"},
                                 {kAttrReverse, "7"}, {kAttrGrey, "90"}, {kAttrShade, "30;47"}};

struct CodeRange {
    uint32_t first;
    uint32_t last;
};
// What every terminal draws two columns wide: CJK, kana, Hangul and the full-width forms.
// Other characters of CP932 (→, ※, ①, Greek, box drawing) are "ambiguous" and most
// terminals draw them one column wide.
constexpr CodeRange kSurelyWide[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF}, {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6},
};

uint32_t FirstCodePoint(const std::string& utf8) {
    if (utf8.empty()) return 0;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const size_t length = Utf8Length(lead);
    if (length == 0 || utf8.size() < length) return 0;
    uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (size_t i = 1; i < length; ++i) code = (code << 6) | (utf8[i] & 0x3Fu);
    return code;
}

bool SurelyWide(const std::string& utf8) {
    const uint32_t code = FirstCodePoint(utf8);
    for (const CodeRange& range : kSurelyWide) {
        if (code >= range.first && code <= range.last) return true;
    }
    return false;
}

struct StandIn {
    const char* glyph;
    const char* ascii;
};
// What a terminal that draws ambiguous characters two cells wide gets for the one-cell glyphs
// of boxes, scroll bars and marks.
constexpr StandIn kStandIns[] = {
    {"─", "-"}, {"│", "|"}, {"┌", "+"}, {"┐", "+"}, {"└", "+"}, {"┘", "+"},
    {"├", "+"}, {"┤", "+"}, {"┬", "+"}, {"┴", "+"}, {"┼", "+"}, {"▲", "^"},
    {"▼", "v"}, {"◀", "<"}, {"▶", ">"}, {"░", ":"}, {"█", "#"}, {"■", "#"},
};

// The glyph that the terminal draws in one cell for what a one-cell cell holds.
const char* OneCellGlyph(const std::string& glyph, AmbiguousWidth ambiguous) {
    if (ambiguous == AmbiguousWidth::kWide && !glyph.empty() && glyph[0] & 0x80) {
        for (const StandIn& standIn : kStandIns)
            if (glyph == standIn.glyph) return standIn.ascii;
    }
    return glyph.empty() ? kBlank : glyph.c_str();  // a right half with no left one
}

bool CursorShown(const Screen& screen) {
    const int x = screen.CursorX();
    const int y = screen.CursorY();
    return screen.CursorVisible() && x >= 0 && y >= 0 && x < screen.Width() && y < screen.Height();
}

// Writes glyphs, keeping track of where the terminal's cursor is and which attributes it
// draws with, so that neither is sent again when it is already right.
class Painter {
  public:
    explicit Painter(AmbiguousWidth ambiguous) : ambiguous_(ambiguous) {}

    void MoveTo(int x, int y) {
        if (x == x_ && y == y_) return;
        out_ += "\x1b[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
        x_ = x;
        y_ = y;
    }

    void SetAttr(uint8_t attr) {
        if (attr == attr_) return;
        out_ += "\x1b[0";
        for (const SgrCode& sgr : kSgrCodes) {
            if (attr & sgr.attr) (out_ += ';') += sgr.code;
        }
        out_ += 'm';
        attr_ = attr;
    }

    // Writes the glyph of cell at (x, y), `span` cells wide.
    void Paint(int x, int y, const Cell& cell, int span) {
        if (span == kWide && !SurelyWide(cell.glyph)) {
            // The terminal may draw it one column wide: blank the second column first, and
            // place what follows by position rather than by where the cursor ended up.
            MoveTo(x + 1, y);
            SetAttr(cell.attr);
            out_ += kBlank;
            x_ = kUnknown;
            MoveTo(x, y);
            out_ += cell.glyph;
            x_ = kUnknown;
            return;
        }
        MoveTo(x, y);
        SetAttr(cell.attr);
        out_ += span == kWide ? cell.glyph.c_str() : OneCellGlyph(cell.glyph, ambiguous_);
        x_ += span;
    }

    bool Painted() const { return !out_.empty(); }
    const std::string& Output() const { return out_; }

  private:
    AmbiguousWidth ambiguous_;
    std::string out_;
    int x_ = kUnknown;
    int y_ = kUnknown;
    uint8_t attr_ = kAttrNone;  // each rendering ends with the attributes reset
};

bool SameCells(const Screen& before, const Screen& now, int x, int y, int span) {
    for (int i = 0; i < span; ++i) {
        if (!(before.At(x + i, y) == now.At(x + i, y))) return false;
    }
    return true;
}

// Paints each glyph of `now` that differs from `before`; a two-cell glyph is always written
// whole, since writing over either half makes the terminal erase the other.
void PaintChanges(const Screen& before, const Screen& now, Painter* painter) {
    for (int y = 0; y < now.Height(); ++y) {
        int span = 1;
        for (int x = 0; x < now.Width(); x += span) {
            const Cell& cell = now.At(x, y);
            span = cell.width == kWide && x + 1 < now.Width() ? kWide : 1;
            if (!SameCells(before, now, x, y, span)) painter->Paint(x, y, cell, span);
        }
    }
}

}  // namespace

std::string RenderScreen(const Screen* previous, const Screen& current, AmbiguousWidth ambiguous) {
    const bool full = previous == nullptr || previous->Width() != current.Width() ||
                      previous->Height() != current.Height();
    Painter painter(ambiguous);
    // A full redraw starts from a cleared terminal, so blanks need not be written.
    PaintChanges(full ? Screen(current.Width(), current.Height()) : *previous, current, &painter);
    painter.SetAttr(kAttrNone);

    const bool painted = painter.Painted();
    const bool wasShown = !full && CursorShown(*previous);
    const bool shown = CursorShown(current);
    const bool cursorMoved = full || !wasShown || previous->CursorX() != current.CursorX() ||
                             previous->CursorY() != current.CursorY();
    if (shown && (painted || cursorMoved)) painter.MoveTo(current.CursorX(), current.CursorY());

    std::string out = full ? kResetAndClear : "";
    if (wasShown && painted) out += kHideCursor;  // no cursor flickering across the changes
    out += painter.Output();
    if (shown && (full || !wasShown || painted)) out += kShowCursor;
    if (!shown && (full || (wasShown && !painted))) out += kHideCursor;
    return out;
}
