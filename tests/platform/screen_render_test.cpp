#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/screen.h"

namespace {

const std::string kFile = "\x83\x74\x83\x40\x83\x43\x83\x8B";  // ファイル
const std::string kReady = "\xDA\xC3\xDE\xA8";                 // ﾚﾃﾞｨ, half-width
const std::string kArrowX = "\x81\xA8x";                       // →x

// Just enough of a terminal to replay what RenderScreen writes: cursor positioning, SGR,
// erasing the screen, showing the cursor, and glyphs that take two columns when East Asian
// wide, or ambiguous on a terminal set up as xterm -cjk_width is. Like xterm, writing over
// either half of a two-column glyph erases the other half, and a glyph that would not fit
// before the right edge is an error (a real terminal wraps, and the picture falls apart).
// It starts full of '#', the leftovers of whatever was on the terminal before.
class VirtualTerminal {
  public:
    VirtualTerminal(int width, int height, AmbiguousWidth ambiguous = AmbiguousWidth::kNarrow)
        : width_(width),
          height_(height),
          ambiguousWide_(ambiguous == AmbiguousWidth::kWide),
          cells_(width * height, {"#", kAttrNone}) {}

    void Apply(const std::string& bytes) {
        for (size_t at = 0; at < bytes.size();) {
            if (bytes[at] == '\x1b') {
                at = Escape(bytes, at);
            } else {
                const size_t length = Utf8Length(bytes[at]);
                Print(bytes.substr(at, length));
                at += length;
            }
        }
    }

    std::string RowText(int y) const {
        std::string row;
        for (int x = 0; x < width_; ++x) row += Cell(x, y).glyph;
        return row;
    }
    uint8_t AttrAt(int x, int y) const { return Cell(x, y).attr; }

    int cursorX = 0;
    int cursorY = 0;
    bool cursorVisible = true;

  private:
    struct VtCell {
        std::string glyph;  // "" for the right half of a wide glyph
        uint8_t attr;
    };

    static size_t Utf8Length(char lead) {
        const auto byte = static_cast<unsigned char>(lead);
        return byte < 0xC0 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    }

    static uint32_t CodePoint(const std::string& glyph) {
        const auto lead = static_cast<unsigned char>(glyph[0]);
        if (glyph.size() == 2) return (lead & 0x1Fu) << 6 | (glyph[1] & 0x3Fu);
        if (glyph.size() == 3)
            return (lead & 0x0Fu) << 12 | (glyph[1] & 0x3Fu) << 6 | (glyph[2] & 0x3Fu);
        return lead;
    }

    // East Asian ambiguous: Latin-1 signs, Greek, Cyrillic, punctuation (※ …), arrows,
    // mathematical signs, circled numbers, box drawing, blocks and shapes (■ □ ▲ ○), stars.
    static bool IsAmbiguous(uint32_t code) {
        const uint32_t ranges[][2] = {{0x00A1, 0x00FF}, {0x0391, 0x03C9}, {0x0401, 0x0451},
                                      {0x2010, 0x203B}, {0x2190, 0x21FF}, {0x2200, 0x22FF},
                                      {0x2460, 0x24FF}, {0x2500, 0x25FF}, {0x2605, 0x2642}};
        for (const auto& range : ranges)
            if (code >= range[0] && code <= range[1]) return true;
        return false;
    }

    // CJK, kana and full-width forms; arrows and box drawing too where ambiguous is wide.
    bool IsWide(const std::string& glyph) const {
        const uint32_t code = CodePoint(glyph);
        return (code >= 0x2E80 && code <= 0xFF60) || (ambiguousWide_ && IsAmbiguous(code));
    }

    VtCell& Cell(int x, int y) { return cells_[y * width_ + x]; }
    const VtCell& Cell(int x, int y) const { return cells_[y * width_ + x]; }

    void Print(const std::string& glyph) {
        const int width = IsWide(glyph) ? 2 : 1;
        if (cursorX + width > width_ || cursorY >= height_) {
            ADD_FAILURE() << "wrote past the edge at " << cursorX << "," << cursorY;
            return;
        }
        if (Cell(cursorX, cursorY).glyph.empty()) Cell(cursorX - 1, cursorY).glyph = " ";
        const int last = cursorX + width - 1;
        if (last + 1 < width_ && Cell(last + 1, cursorY).glyph.empty()) {
            Cell(last + 1, cursorY).glyph = " ";
        }
        Cell(cursorX, cursorY) = {glyph, attr_};
        if (width == 2) Cell(cursorX + 1, cursorY) = {"", attr_};
        cursorX += width;
    }

    size_t Escape(const std::string& bytes, size_t at) {
        size_t end = at + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        const std::string params = bytes.substr(at + 2, end - at - 2);
        Csi(params, end < bytes.size() ? bytes[end] : '\0');
        return end + 1;
    }

    void Csi(const std::string& params, char final) {
        const std::vector<int> numbers = Numbers(params);
        if (final == 'H') {
            cursorY = numbers.at(0) - 1;
            cursorX = numbers.at(1) - 1;
        } else if (final == 'J' && params == "2") {
            for (VtCell& cell : cells_) cell = {" ", kAttrNone};
        } else if (final == 'm') {
            Sgr(numbers);
        } else if ((final == 'h' || final == 'l') && params == "?25") {
            cursorVisible = final == 'h';
        } else {
            ADD_FAILURE() << "unexpected sequence ESC [ " << params << " " << final;
        }
    }

    void Sgr(const std::vector<int>& numbers) {
        for (const int n : numbers) {
            if (n == 0) attr_ = kAttrNone;
            if (n == 1) attr_ |= kAttrBold;
            if (n == 2) attr_ |= kAttrDim;
            if (n == 4) attr_ |= kAttrUnderline;
            if (n == 7) attr_ |= kAttrReverse;
            if (n == 47) attr_ |= kAttrShade;  // with black text (30)
            if (n == 90) attr_ |= kAttrGrey;
        }
    }

    static std::vector<int> Numbers(const std::string& params) {
        std::vector<int> numbers{0};
        for (const char c : params) {
            if (c == ';') numbers.push_back(0);
            if (c >= '0' && c <= '9') numbers.back() = numbers.back() * 10 + (c - '0');
        }
        return numbers;
    }

    int width_;
    int height_;
    bool ambiguousWide_;
    std::vector<VtCell> cells_;
    uint8_t attr_ = kAttrNone;
};

// A row as a terminal that draws ambiguous characters wide shows it: one-cell box lines and
// marks by their ASCII stand-ins.
std::string WithStandIns(std::string row) {
    const char* const standIns[][2] = {{"─", "-"}, {"│", "|"}, {"┌", "+"}, {"┐", "+"},
                                       {"└", "+"}, {"┘", "+"}, {"▲", "^"}, {"▼", "v"},
                                       {"◀", "<"}, {"▶", ">"}, {"░", ":"}, {"█", "#"}};
    for (const auto& standIn : standIns) {
        const std::string glyph = standIn[0];
        for (size_t at = row.find(glyph); at != std::string::npos; at = row.find(glyph, at))
            row.replace(at, glyph.size(), standIn[1]);
    }
    return row;
}

void ExpectShows(const VirtualTerminal& terminal, const Screen& screen,
                 AmbiguousWidth ambiguous = AmbiguousWidth::kNarrow) {
    for (int y = 0; y < screen.Height(); ++y) {
        const std::string row = screen.RowText(y);
        EXPECT_EQ(terminal.RowText(y), ambiguous == AmbiguousWidth::kWide ? WithStandIns(row) : row)
            << "row " << y;
        for (int x = 0; x < screen.Width(); ++x) {
            EXPECT_EQ(terminal.AttrAt(x, y), screen.At(x, y).attr) << "at " << x << "," << y;
        }
    }
    EXPECT_EQ(terminal.cursorVisible, screen.CursorVisible());
    if (screen.CursorVisible()) {
        EXPECT_EQ(terminal.cursorX, screen.CursorX());
        EXPECT_EQ(terminal.cursorY, screen.CursorY());
    }
}

Screen SampleScreen() {
    Screen screen(20, 4);
    screen.DrawBox(0, 0, 20, 4);
    screen.DrawText(1, 1, kFile, kAttrBold);
    screen.DrawText(10, 2, kReady, kAttrReverse | kAttrUnderline);
    screen.SetCursor(3, 2, true);
    return screen;
}

TEST(RenderScreen, WritesNothingWhenNothingChanged) {
    Screen screen = SampleScreen();
    const Screen same = screen;
    EXPECT_EQ(RenderScreen(&same, screen), "");

    screen.SetCursor(0, 0, false);
    const Screen hidden = screen;
    EXPECT_EQ(RenderScreen(&hidden, screen), "");
}

struct ChangeCase {
    const char* what;
    void (*change)(Screen*);
    const char* bytes;
};

// The sample's cursor is hidden here, so only the cells show up in the output.
const ChangeCase kChangeCases[] = {
    {"one cell", [](Screen* s) { s->DrawText(4, 2, "x"); }, "\x1b[3;5Hx"},
    {"a run, moved to once", [](Screen* s) { s->DrawText(2, 2, "xyz"); }, "\x1b[3;3Hxyz"},
    {"an attribute sent once for two places",
     [](Screen* s) {
         s->DrawText(1, 2, "A", kAttrDim);
         s->DrawText(5, 2, "B", kAttrDim);
     },
     "\x1b[3;2H\x1b[0;2mA\x1b[3;6HB\x1b[0m"},
    {"only the attribute changed", [](Screen* s) { s->AddAttr(1, 1, 2, 1, kAttrReverse); },
     "\x1b[2;2H\x1b[0;1;7m\xE3\x83\x95\x1b[0m"},
    {"faint and grey, as disabled items are drawn",
     [](Screen* s) { s->DrawText(1, 2, "A", kAttrDim | kAttrGrey); },
     "\x1b[3;2H\x1b[0;2;90mA\x1b[0m"},
    {"a shade", [](Screen* s) { s->AddAttr(10, 2, 1, 1, kAttrShade); },
     "\x1b[3;11H\x1b[0;4;7;30;47m\xEF\xBE\x9A\x1b[0m"},
    {"a wide glyph is written whole though its right half is the same",
     [](Screen* s) { s->DrawText(1, 1, "\x83\x41", kAttrBold); },
     "\x1b[2;2H\x1b[0;1m\xE3\x82\xA2\x1b[0m"},
};

TEST(RenderScreen, WritesOnlyTheChangedCells) {
    for (const ChangeCase& c : kChangeCases) {
        SCOPED_TRACE(c.what);
        Screen screen = SampleScreen();
        screen.SetCursor(0, 0, false);
        const Screen before = screen;
        c.change(&screen);
        EXPECT_EQ(RenderScreen(&before, screen), c.bytes);
    }
}

// Each step changes the screen; the terminal, fed only the differences, must show it.
void (*const kSteps[])(Screen*) = {
    [](Screen* s) { s->DrawText(2, 1, "x"); },             // over the right half of フ
    [](Screen* s) { s->DrawText(11, 2, "\x83\x74"); },     // wide over two narrow
    [](Screen* s) { s->DrawText(2, 1, "ab", kAttrDim); },  // narrow over a wide glyph
    [](Screen* s) { s->AddAttr(0, 3, 5, 1, kAttrBold); },
    [](Screen* s) { s->AddAttr(1, 3, 3, 1, kAttrDim | kAttrGrey); },
    [](Screen* s) { s->SetCursor(19, 3, true); },
    [](Screen* s) { s->SetCursor(0, 0, false); },
    [](Screen* s) { s->Fill(5, 1, 10, 2); },
    [](Screen* s) { s->Fill(2, 2, 6, 1, kAttrShade); },
    [](Screen* s) { s->DrawText(1, 3, kFile); },
    [](Screen* s) { s->DrawText(0, 3, "abcdefghij"); },
    [](Screen* s) { s->Clear(); },
};

TEST(RenderScreen, TheTerminalShowsEachScreenFromTheChangesAlone) {
    Screen screen = SampleScreen();
    VirtualTerminal terminal(screen.Width(), screen.Height());
    terminal.Apply(RenderScreen(nullptr, screen));
    ExpectShows(terminal, screen);
    for (size_t i = 0; i < sizeof kSteps / sizeof kSteps[0]; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Screen before = screen;
        kSteps[i](&screen);
        terminal.Apply(RenderScreen(&before, screen));
        ExpectShows(terminal, screen);
    }
}

TEST(RenderScreen, RedrawsEverythingAfterAResize) {
    const Screen before = SampleScreen();
    Screen screen = SampleScreen();
    screen.Resize(12, 3);
    screen.DrawText(0, 2, kFile);
    VirtualTerminal terminal(12, 3);
    terminal.Apply(RenderScreen(&before, screen));
    ExpectShows(terminal, screen);
}

// Most terminals draw "→" one column wide though CP932 gives it two cells: the second cell
// must still be cleared, and what follows must stay in its column.
TEST(RenderScreen, KeepsColumnsWhenTheTerminalDrawsAWideCharacterNarrow) {
    Screen screen(6, 1);
    screen.DrawText(0, 0, "abcdef");
    VirtualTerminal terminal(6, 1);
    terminal.Apply(RenderScreen(nullptr, screen));

    Screen before = screen;
    screen.DrawText(0, 0, kArrowX);
    terminal.Apply(RenderScreen(&before, screen));
    EXPECT_EQ(terminal.RowText(0), "→ xdef");

    before = screen;
    screen.DrawText(4, 0, "\x81\xA8");
    terminal.Apply(RenderScreen(&before, screen));
    EXPECT_EQ(terminal.RowText(0), "→ xd→ ");
}

// On a terminal that draws ambiguous characters two cells wide (xterm -cjk_width), box lines
// drawn as they are would push every row past the right edge: ASCII stands in for them, and
// the two-cell ones (■ □ ※ →) keep their two cells, whichever width the terminal gives them.
TEST(RenderScreen, KeepsEveryRowWholeWhereAmbiguousCharactersAreWide) {
    const std::string marks = "\x81\xA1\x81\xA0\x81\xA6\x81\xA8";  // ■□※→
    Screen screen(20, 5);
    screen.Fill(0, 0, 20, 1, kAttrReverse);
    screen.DrawText(0, 0, "[-] " + kFile, kAttrReverse);
    screen.DrawBox(0, 1, 20, 4);
    screen.DrawText(2, 2, marks + "x");
    screen.DrawGlyph(19, 2, "▲");
    screen.DrawGlyph(18, 3, "░");
    VirtualTerminal terminal(20, 5, AmbiguousWidth::kWide);
    terminal.Apply(RenderScreen(nullptr, screen, AmbiguousWidth::kWide));
    EXPECT_EQ(terminal.RowText(1), "+" + std::string(18, '-') + "+");
    EXPECT_EQ(terminal.RowText(2), "| ■□※→x" + std::string(8, ' ') + "^");
    EXPECT_EQ(terminal.RowText(3), "|" + std::string(17, ' ') + ":|");
    ExpectShows(terminal, screen, AmbiguousWidth::kWide);
}

// The changes alone keep the wide terminal's picture whole too.
TEST(RenderScreen, TheWideTerminalShowsEachScreenFromTheChangesAlone) {
    Screen screen = SampleScreen();
    VirtualTerminal terminal(screen.Width(), screen.Height(), AmbiguousWidth::kWide);
    terminal.Apply(RenderScreen(nullptr, screen, AmbiguousWidth::kWide));
    ExpectShows(terminal, screen, AmbiguousWidth::kWide);
    for (size_t i = 0; i < sizeof kSteps / sizeof kSteps[0]; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Screen before = screen;
        kSteps[i](&screen);
        terminal.Apply(RenderScreen(&before, screen, AmbiguousWidth::kWide));
        ExpectShows(terminal, screen, AmbiguousWidth::kWide);
    }
}

}  // namespace
