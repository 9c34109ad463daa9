/*
 * Keeps a grid of UTF-8 cells and draws CP932 text, glyphs, fills, boxes and copies into it. Text
 * bytes go through a per-thread GlyphCache that converts each character once. Every write passes
 * PutClipped, which blanks what a clip would cut, then Put, which first breaks any two-cell glyph
 * it overlaps. A two-cell glyph lives in its left cell with width 2, and the right cell holds an
 * empty glyph.
 */
#include "platform/terminal/screen.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "platform/system/code_converter.h"
#include "platform/system/cp932_chars.h"

namespace {

constexpr char kBlank[] = " ";
constexpr char kUnknown[] = "?";
constexpr int kNarrow = 1;
constexpr int kWide = 2;

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kLastC1 = 0x9F;  // U+0080-U+009F are controls too

// A CP932 character in UTF-8 fits 3 bytes (all of it is in the BMP); one more ends it.
using Utf8Glyph = std::array<char, 4>;

// UTF-8 of CP932 characters, each converted once: DrawText runs for every text on every
// redraw, and iconv per character would dominate it.
class GlyphCache {
  public:
    // All 256 single bytes are converted up front, and one that iconv rejects or that becomes a
    // control shows as "?". Double-byte slots start zeroed, meaning not yet tried.
    GlyphCache() : toUtf8_("UTF-8", "CP932"), doubles_(kCp932LeadBytes * kTrailBytes) {
        for (int byte = 0; byte < kTrailBytes; ++byte) {
            const char single[] = {static_cast<char>(byte)};
            if (!Convert(single, sizeof single, &singles_[byte])) singles_[byte] = {kUnknown[0]};
        }
    }
    const char* Single(unsigned char byte) const { return singles_[byte].data(); }

    // The glyph of a double-byte character, or null when CP932 has no such character.
    const char* Double(unsigned char lead, unsigned char trail) {
        // A zero first byte marks an untried slot; a failed conversion stores kNotACharacter, so
        // it is not tried again.
        Utf8Glyph& glyph = doubles_[LeadIndex(lead) * kTrailBytes + trail];
        if (glyph[0] == '\0') {
            const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
            if (!Convert(pair, sizeof pair, &glyph)) glyph = {kNotACharacter};
        }
        return glyph[0] == kNotACharacter ? nullptr : glyph.data();
    }

  private:
    static constexpr int kTrailBytes = 256;
    static constexpr char kNotACharacter = '\x01';  // never the start of a converted glyph

    // Lead bytes form two runs, and the high run is packed right after the low one, so doubles_
    // has no slots for the gap between them.
    static int LeadIndex(unsigned char lead) {
        constexpr int kLowLeads = kCp932LastLowLead - kCp932FirstLead + 1;
        return lead <= kCp932LastLowLead ? lead - kCp932FirstLead
                                         : lead - kCp932FirstHighLead + kLowLeads;
    }

    // Converts one character; false when iconv rejects it or it comes out as a control.
    bool Convert(const char* bytes, size_t size, Utf8Glyph* glyph) {
        std::string utf8;
        if (!toUtf8_.Convert(bytes, size, &utf8)) return false;
        // At most three bytes, so a terminating zero stays for data(); an empty result would look
        // like an untried slot.
        if (utf8.empty() || utf8.size() >= glyph->size()) return false;
        Utf8Glyph result{};
        utf8.copy(result.data(), utf8.size());
        if (IsControl(result)) return false;
        *glyph = result;
        return true;
    }

    static bool IsControl(const Utf8Glyph& glyph) {
        const auto first = static_cast<unsigned char>(glyph[0]);
        const auto second = static_cast<unsigned char>(glyph[1]);
        if (first < kFirstPrintable || first == kDelete) return true;
        return first == 0xC2 && second <= kLastC1;  // U+0080-U+009F
    }

    CodeConverter toUtf8_;
    std::array<Utf8Glyph, kTrailBytes> singles_{};
    std::vector<Utf8Glyph> doubles_;  // filled as characters are first drawn
};

// One cache per thread, so no lock is needed and the iconv descriptor is never shared.
GlyphCache& Glyphs() {
    thread_local GlyphCache cache;
    return cache;
}

void MakeBlank(Cell* cell) {
    cell->glyph.assign(kBlank);
    cell->width = kNarrow;
}

}  // namespace

Screen::Screen(int width, int height) { Resize(width, height); }

void Screen::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Negative sizes become zero, and the product is taken in size_t, so large sizes do not
    // overflow int.
    cells_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Cell{kBlank});
}

void Screen::Clear() { std::fill(cells_.begin(), cells_.end(), Cell{kBlank}); }

int Screen::DrawText(int x, int y, const std::string& cp932, uint8_t attr, int clipRight) {
    const int right = std::min(width_, clipRight);
    // Rows off the screen draw nothing but still return the end column, so callers can lay out
    // text either way.
    if (y < 0 || y >= height_) return x + Cp932Width(cp932);
    GlyphCache& glyphs = Glyphs();
    int column = x;
    size_t at = 0;
    while (at < cp932.size() && column < right) {
        const size_t length = Cp932CharLength(cp932, at);
        const auto byte = static_cast<unsigned char>(cp932[at]);
        if (length == 1) {
            PutClipped(column, y, glyphs.Single(byte), kNarrow, attr, right);
        } else if (const char* glyph = glyphs.Double(byte, static_cast<uint8_t>(cp932[at + 1]))) {
            PutClipped(column, y, glyph, kWide, attr, right);
        } else {
            // Still two cells, so what follows stays where the layout put it.
            PutClipped(column, y, kUnknown, kNarrow, attr, right);
            PutClipped(column + 1, y, kBlank, kNarrow, attr, right);
        }
        // The byte count equals the cell count: one for a single byte, two for a pair.
        column += static_cast<int>(length);
        at += length;
    }
    // Example: x = 3, clipRight 6, text "AB" then a double-byte character. A and B land in 3 and
    // 4, the character would need 5 and 6 and is blanked at 5, and 7 is returned.
    return column + Cp932Width(std::string_view(cp932).substr(at));
}

void Screen::DrawGlyph(int x, int y, const char* utf8, int width, uint8_t attr) {
    if (y < 0 || y >= height_) return;
    // Any width but 2 is drawn as one cell, clipped only by the screen.
    PutClipped(x, y, utf8, width == kWide ? kWide : kNarrow, attr, width_);
}

void Screen::Fill(int x, int y, int width, int height, uint8_t attr) {
    const int left = std::max(x, 0);
    const int right = std::min(x + width, width_);
    for (int row = std::max(y, 0); row < std::min(y + height, height_); ++row) {
        // Put is enough, since the columns are clamped to the screen; it still breaks two-cell
        // glyphs cut at the rectangle's edges.
        for (int column = left; column < right; ++column) Put(column, row, kBlank, kNarrow, attr);
    }
}

void Screen::DrawBox(int x, int y, int width, int height, uint8_t attr) {
    // Anything narrower or lower than 2 leaves no room for two corners.
    if (width < 2 || height < 2) return;
    const int right = x + width - 1;
    const int bottom = y + height - 1;
    for (int column = x + 1; column < right; ++column) {
        DrawGlyph(column, y, "─", kNarrow, attr);
        DrawGlyph(column, bottom, "─", kNarrow, attr);
    }
    for (int row = y + 1; row < bottom; ++row) {
        DrawGlyph(x, row, "│", kNarrow, attr);
        DrawGlyph(right, row, "│", kNarrow, attr);
    }
    // Corners go last, so they overwrite the ends of the edges; parts off the screen are clipped
    // by DrawGlyph.
    DrawGlyph(x, y, "┌", kNarrow, attr);
    DrawGlyph(right, y, "┐", kNarrow, attr);
    DrawGlyph(x, bottom, "└", kNarrow, attr);
    DrawGlyph(right, bottom, "┘", kNarrow, attr);
}

void Screen::AddAttr(int x, int y, int width, int height, uint8_t attr) {
    // An empty or off-screen column range changes nothing, which also keeps the CellAt calls below
    // in bounds.
    if (std::max(x, 0) >= std::min(x + width, width_)) return;
    for (int row = std::max(y, 0); row < std::min(y + height, height_); ++row) {
        int left = std::max(x, 0);
        int right = std::min(x + width, width_);
        // A two-cell glyph shows one attribute: take in both halves or neither.
        if (CellAt(left, row).glyph.empty() && left > 0) --left;
        // Example: x = 10, width 5. If column 10 is the right half of a glyph at 9, column 9 is
        // included; if 14 holds a wide glyph, 15 is too.
        if (CellAt(right - 1, row).width == kWide && right < width_) ++right;
        for (int column = left; column < right; ++column) CellAt(column, row).attr |= attr;
    }
}

void Screen::Blit(const Screen& source, int sourceX, int sourceY, int width, int height, int x,
                  int y) {
    const int left = std::max(x, 0);
    const int right = std::min(x + width, width_);
    for (int row = std::max(y, 0); row < std::min(y + height, height_); ++row) {
        const int fromY = sourceY + row - y;
        for (int column = left; column < right; ++column) {
            // At gives blanks outside source, so the copy never reads past it.
            const Cell& cell = source.At(sourceX + column - x, fromY);
            if (cell.glyph.empty()) {
                // Only reached when its left half lies outside; otherwise that was skipped.
                Put(column, row, kBlank, kNarrow, cell.attr);
                continue;
            }
            PutClipped(column, row, cell.glyph.c_str(), cell.width, cell.attr, right);
            // Skips the right half just written; a glyph that did not fit before right was already
            // blanked by PutClipped.
            if (cell.width == kWide) ++column;
        }
    }
}

const Cell& Screen::At(int x, int y) const {
    static const Cell kOutside{kBlank};
    return Inside(x, y) ? cells_[static_cast<size_t>(y) * width_ + x] : kOutside;
}

std::string Screen::RowText(int y) const {
    std::string row;
    for (int x = 0; x < width_; ++x) row += At(x, y).glyph;
    return row;
}

std::string Screen::ToText() const {
    std::string text;
    for (int y = 0; y < height_; ++y) {
        if (y > 0) text += '\n';
        text += RowText(y);
    }
    return text;
}

// No bounds check: callers pass only positions inside the screen.
Cell& Screen::CellAt(int x, int y) { return cells_[static_cast<size_t>(y) * width_ + x]; }

void Screen::PutClipped(int x, int y, const char* utf8, int width, uint8_t attr, int clipRight) {
    const int right = std::min(width_, clipRight);
    // Only whole glyphs are put; a wide glyph at -1, for example, leaves a blank in column 0.
    if (x >= 0 && x + width <= right) {
        Put(x, y, utf8, width, attr);
        return;
    }
    for (int column = std::max(x, 0); column < std::min(x + width, right); ++column) {
        Put(column, y, kBlank, kNarrow, attr);
    }
}

void Screen::Put(int x, int y, const char* utf8, int width, uint8_t attr) {
    // Breaking comes first, while the neighbours still show which cells belong to a two-cell
    // glyph.
    BreakWideGlyphs(x, y, width);
    Cell& cell = CellAt(x, y);
    cell.glyph.assign(utf8);
    cell.width = static_cast<uint8_t>(width);
    cell.attr = attr;
    // The empty glyph and the shared attribute are what AddAttr, Blit and BreakWideGlyphs take as
    // a right half.
    if (width == kWide) {
        Cell& rightHalf = CellAt(x + 1, y);
        rightHalf.glyph.clear();
        rightHalf.width = kNarrow;
        rightHalf.attr = attr;
    }
}

void Screen::BreakWideGlyphs(int x, int y, int width) {
    // A right half at x means its left half is at x - 1; blanking it, attribute kept, leaves no
    // half glyph.
    if (CellAt(x, y).glyph.empty() && x > 0) MakeBlank(&CellAt(x - 1, y));
    const int last = x + width - 1;
    // A left half in the last covered cell owns last + 1, which the new glyph does not overwrite,
    // so that cell is blanked too.
    if (CellAt(last, y).width == kWide && last + 1 < width_) MakeBlank(&CellAt(last + 1, y));
}
