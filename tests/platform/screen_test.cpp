/*
 * Tests the Screen cell buffer and the CP932 width helpers. DrawText decodes CP932 into cells, two
 * for a double-byte character and one for half-width katakana. It clips at both screen edges and
 * at clipRight, and it returns the column just past the whole text even when the text is cut.
 * Text, glyphs, fills and blits that cover one half of a two-cell glyph blank its other half, and
 * AddAttr marks both halves. Rows are compared as UTF-8 through RowText and ToText.
 */
#include "platform/terminal/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/system/cp932_chars.h"

namespace {

// Far past any screen width, so only the screen's own edge clips.
constexpr int kNoClip = 1 << 30;
const std::string kFile = "\x83\x74\x83\x40\x83\x43\x83\x8B";  // ファイル
const std::string kReady = "\xDA\xC3\xDE\xA8";                 // ﾚﾃﾞｨ, half-width

struct DrawCase {
    const char* what;
    int x;
    std::string cp932;
    int clipRight;
    const char* row;  // the 10-cell row afterwards
    int end;          // what DrawText returns
};

// The end column counts every cell the text would take from x. From 3, ファイル ends at 3 + 8 = 11
// though only ファイ fits; from -1 it ends at -1 + 8 = 7. Bytes that cannot be shown become '?', and
// a double-byte pair keeps its two cells even then.
const DrawCase kDrawCases[] = {
    {"ASCII", 0, "abc", kNoClip, "abc       ", 3},
    {"double-byte characters take two cells", 1, kFile, kNoClip, " ファイル ", 9},
    {"half-width katakana take one", 0, kReady + "|", kNoClip, "ﾚﾃﾞｨ|     ", 5},
    {"a trail byte 0x5C is no backslash", 0, "\x95\x5C\\", kNoClip, "表\\       ", 3},
    {"cut by the right edge", 3, kFile, kNoClip, "   ファイ ", 11},
    {"cut by clipRight", 0, kFile, 3, "フ        ", 8},
    {"cut by the left edge", -1, kFile, kNoClip, " ァイル   ", 7},
    {"control bytes", 0, "a\tb\x01\x7F", kNoClip, "a?b??     ", 5},
    {"single bytes CP932 leaves unused", 0, "\x80\xA0\xFD", kNoClip, "???       ", 3},
    {"a pair CP932 lacks still takes two cells", 0, "\x85\x40x", kNoClip, "? x       ", 3},
    {"a lead byte at the end", 0, "ab\x83", kNoClip, "ab?       ", 3},
    {"wholly beyond the right edge", 12, "ab", kNoClip, "          ", 14},
};

// A fresh 10-by-1 screen for each case, so earlier cases leave nothing behind.
TEST(ScreenDrawText, PutsEachCharacterInItsCells) {
    for (const DrawCase& c : kDrawCases) {
        SCOPED_TRACE(c.what);
        Screen screen(10, 1);
        EXPECT_EQ(screen.DrawText(c.x, 0, c.cp932, kAttrNone, c.clipRight), c.end);
        EXPECT_EQ(screen.RowText(0), c.row);
    }
}

TEST(ScreenDrawText, TextOffTheScreenChangesNothing) {
    Screen screen(4, 2);
    // Rows off the screen draw nothing yet still return the end column: 0 + 8 for ファイル.
    EXPECT_EQ(screen.DrawText(0, -1, kFile), 8);
    EXPECT_EQ(screen.DrawText(0, 2, "ab"), 2);
    EXPECT_EQ(screen.ToText(), "    \n    ");
}

struct OverwriteCase {
    const char* what;
    void (*draw)(Screen*);
    const char* row;
};

// Each draws over "ファイル  ": whatever loses half of its two cells becomes a blank.
const OverwriteCase kOverwriteCases[] = {
    {"text over a right half", [](Screen* s) { s->DrawText(1, 0, "x"); }, " xァイル  "},
    {"text over a left half", [](Screen* s) { s->DrawText(2, 0, "x"); }, "フx イル  "},
    {"a glyph over a right half", [](Screen* s) { s->DrawGlyph(3, 0, "*"); }, "フ *イル  "},
    {"a fill over a left half", [](Screen* s) { s->Fill(4, 0, 1, 1); }, "ファ  ル  "},
    {"a wide character over two halves", [](Screen* s) { s->DrawText(1, 0, "\x83\x74"); },
     " フ イル  "},
    {"a wide glyph cut by the edge", [](Screen* s) { s->DrawGlyph(9, 0, "ア", 2); }, "ファイル  "},
};

// In the last case a two-cell glyph at column 9 of 10 does not fit, so the row stays as it was.
TEST(ScreenDrawText, DrawingOverHalfAWideGlyphBlanksTheOtherHalf) {
    for (const OverwriteCase& c : kOverwriteCases) {
        SCOPED_TRACE(c.what);
        Screen screen(10, 1);
        screen.DrawText(0, 0, kFile);
        c.draw(&screen);
        EXPECT_EQ(screen.RowText(0), c.row);
    }
}

TEST(ScreenDrawBox, DrawsTheEdgesAndClipsAtTheScreen) {
    Screen screen(8, 4);
    // The second box spans columns 6 to 9 and rows 1 to 3 of an 8-by-4 screen, so only its left
    // edge and two columns of its top and bottom show.
    screen.DrawBox(0, 0, 5, 3);
    screen.DrawText(1, 1, "ab");
    screen.DrawBox(6, 1, 4, 3);
    EXPECT_EQ(screen.ToText(),
              "┌───┐   \n"
              "│ab │ ┌─\n"
              "└───┘ │ \n"
              "      └─");
}

TEST(ScreenBlit, CopiesARectangleAndBlanksTheGlyphsItCuts) {
    Screen source(10, 2);
    source.DrawText(0, 0, kFile);
    source.DrawText(0, 1, "abcdefghij", kAttrBold);

    Screen screen(10, 3);
    // Filled with '#' so the cells the blit leaves alone stay visible.
    for (int y = 0; y < 3; ++y) screen.DrawText(0, y, "##########");
    screen.Blit(source, 1, 0, 6, 2, 2, 1);  // starts on the right half of フ, ends on ル's left
    EXPECT_EQ(screen.ToText(),
              "##########\n"
              "## ァイ ##\n"
              "##bcdefg##");
    // The attribute travels with the copied cells.
    EXPECT_EQ(screen.At(2, 2).attr, kAttrBold);

    screen.Blit(source, 0, 0, 10, 1, 5, 0);  // cut by this screen's right edge
    EXPECT_EQ(screen.RowText(0), "#####ファ ");
}

TEST(ScreenAddAttr, MarksBothHalvesOfAWideGlyph) {
    Screen screen(10, 1);
    screen.DrawText(0, 0, kFile);
    screen.AddAttr(1, 0, 1, 1, kAttrReverse);  // the right half of フ only
    EXPECT_EQ(screen.At(0, 0).attr, kAttrReverse);
    EXPECT_EQ(screen.At(1, 0).attr, kAttrReverse);
    EXPECT_EQ(screen.At(2, 0).attr, kAttrNone);
}

TEST(Cp932, CountsCellsAndCharacterLengths) {
    // Four double-byte characters take 8 cells, four half-width ones 4, and "a" 1: 13.
    EXPECT_EQ(Cp932Width(kFile + kReady + "a"), 13);
    EXPECT_EQ(Cp932Width("a\x83"), 2);  // a lead byte with nothing after is one cell
    EXPECT_EQ(Cp932CharLength("\x83\x74", 0), 2u);
    EXPECT_EQ(Cp932CharLength("\x83\x74", 1), 1u);  // read alone, the trail byte is a byte
    // A half-width katakana byte is one byte long even when a lead byte follows it.
    EXPECT_EQ(Cp932CharLength("\xDA\x83", 0), 1u);
    EXPECT_EQ(Cp932CharLength("a\x83", 1), 1u);
}

}  // namespace
