// Writes the program's icon, res/marovane.ico: make_icon OUTPUT
// A 16x16 32-bit image of a page with a folded corner and a J on it.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int kSide = 16;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPixelBytes = kSide * kSide * 4;
constexpr uint32_t kMaskRowBytes = 4;  // 16 bits padded to 32
constexpr uint32_t kMaskBytes = kSide * kMaskRowBytes;
constexpr uint32_t kImageOffset = 6 + 16;  // after the directory and its one entry
constexpr uint16_t kBitCount = 32;

// '.' transparent, '#' outline, 'o' paper, 'f' the fold, 'J' ink.
constexpr const char* kPicture[kSide] = {
    "................",  //
    "..#########.....",  //
    "..#ooooooo##....",  //
    "..#ooooooo#f#...",  //
    "..#ooooooo#ff#..",  //
    "..#ooooooo####..",  //
    "..#ooooooJJJo#..",  //
    "..#oooooooJoo#..",  //
    "..#oooooooJoo#..",  //
    "..#oooooooJoo#..",  //
    "..#oooooooJoo#..",  //
    "..#oJooooJooo#..",  //
    "..#ooJJJJoooo#..",  //
    "..#oooooooooo#..",  //
    "..############..",  //
    "................",  //
};

struct Color {
    uint8_t blue, green, red, alpha;
};

Color ColorOf(char c) {
    switch (c) {
        case '#':
            return {0x40, 0x40, 0x40, 0xFF};
        case 'o':
            return {0xFF, 0xFF, 0xFF, 0xFF};
        case 'f':
            return {0xC0, 0xC0, 0xC0, 0xFF};
        case 'J':
            return {0xC0, 0x50, 0x20, 0xFF};
        default:
            return {0, 0, 0, 0};
    }
}

void Put16(std::string* out, uint32_t value) {
    out->push_back(static_cast<char>(value & 0xFF));
    out->push_back(static_cast<char>(value >> 8 & 0xFF));
}

void Put32(std::string* out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutHeaders(std::string* out) {
    Put16(out, 0);  // reserved
    Put16(out, 1);  // an icon, not a cursor
    Put16(out, 1);  // one image
    out->push_back(static_cast<char>(kSide));
    out->push_back(static_cast<char>(kSide));
    out->push_back(0);  // no palette
    out->push_back(0);
    Put16(out, 1);  // planes
    Put16(out, kBitCount);
    Put32(out, kInfoHeaderSize + kPixelBytes + kMaskBytes);
    Put32(out, kImageOffset);

    Put32(out, kInfoHeaderSize);
    Put32(out, kSide);
    Put32(out, kSide * 2);  // the colours and the AND mask
    Put16(out, 1);
    Put16(out, kBitCount);
    Put32(out, 0);  // uncompressed
    Put32(out, kPixelBytes + kMaskBytes);
    for (int field = 0; field < 4; ++field) Put32(out, 0);  // resolution, palette counts
}

// Bottom row first, as bitmaps are stored.
void PutPixels(std::string* out) {
    for (int y = kSide - 1; y >= 0; --y) {
        for (int x = 0; x < kSide; ++x) {
            const Color color = ColorOf(kPicture[y][x]);
            for (uint8_t byte : {color.blue, color.green, color.red, color.alpha}) {
                out->push_back(static_cast<char>(byte));
            }
        }
    }
}

// The AND mask: a set bit is a transparent pixel.
void PutMask(std::string* out) {
    for (int y = kSide - 1; y >= 0; --y) {
        uint32_t bits = 0;
        for (int x = 0; x < kSide; ++x) {
            if (kPicture[y][x] == '.') bits |= 0x8000u >> x;
        }
        out->push_back(static_cast<char>(bits >> 8));
        out->push_back(static_cast<char>(bits & 0xFF));
        Put16(out, 0);  // padding
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT\n");
        return 2;
    }
    std::string icon;
    PutHeaders(&icon);
    PutPixels(&icon);
    PutMask(&icon);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << icon;
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
