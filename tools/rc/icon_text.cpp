#include "tools/rc/icon_text.h"

namespace {

// From empty to full, with the share of a block's pixels, in eighths, each one starts at.
struct Shade {
    const char* text;
    int fromEighths;
};

constexpr Shade kShades[] = {{"　", 0}, {"・", 1}, {"□", 4}, {"■", 7}};
constexpr int kEighths = 8;

const char* ShadeFor(int drawn, int total) {
    const char* text = kShades[0].text;
    for (const Shade& shade : kShades) {
        if (drawn * kEighths >= shade.fromEighths * total) text = shade.text;
    }
    return text;
}

// The count of drawn pixels in [x0, x1) x [y0, y1).
int CountDrawn(const IconMask& mask, int x0, int x1, int y0, int y1) {
    int drawn = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) drawn += mask.At(x, y) ? 1 : 0;
    }
    return drawn;
}

}  // namespace

std::vector<std::string> IconText(const IconMask& mask) {
    std::vector<std::string> rows;
    for (int row = 0; row < kIconTextRows; ++row) {
        const int y0 = row * mask.height / kIconTextRows;
        const int y1 = (row + 1) * mask.height / kIconTextRows;
        std::string text;
        for (int column = 0; column < kIconTextColumns; ++column) {
            const int x0 = column * mask.width / kIconTextColumns;
            const int x1 = (column + 1) * mask.width / kIconTextColumns;
            const int total = (x1 - x0) * (y1 - y0);
            text +=
                total == 0 ? kShades[0].text : ShadeFor(CountDrawn(mask, x0, x1, y0, y1), total);
        }
        rows.push_back(text);
    }
    return rows;
}
