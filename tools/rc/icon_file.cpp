/*
 * Reads a Windows .ico file into an IconMask that says which pixels are drawn. ReadIconMask runs
 * three steps in order. ChooseImage picks a directory entry and returns its image offset.
 * ReadLayout checks the bitmap header and works out where the pixel rows and the AND mask lie.
 * HasAlpha then decides whether the 32-bit alpha channel or the AND mask marks the drawn pixels.
 * Every read goes through Bytes, whose Has calls bound the directory and header reads;
 * ReadLayout's last Has check covers the pixel and mask reads made afterwards.
 */
#include "tools/rc/icon_file.h"

#include <cstdint>

namespace {

constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
// This is where a 16-byte directory entry holds the file offset of its image.
constexpr size_t kEntryOffsetField = 12;
constexpr unsigned kIconType = 1;
// ChooseImage looks for this value in the width byte of a directory entry.
constexpr unsigned kPreferredSize = 16;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kWidthField = 4;
constexpr size_t kHeightField = 8;
constexpr size_t kBitCountField = 14;
constexpr size_t kCompressionField = 16;
constexpr size_t kColorsUsedField = 32;
constexpr int kLargestSide = 256;
constexpr unsigned kLargestPalettedBits = 8;
constexpr size_t kPaletteEntrySize = 4;
constexpr unsigned kAlphaBits = 32;
constexpr size_t kAlphaByte = 3;         // of B, G, R, A
constexpr unsigned kOpaqueAlpha = 0x80;  // half-transparent pixels count as drawn
constexpr char kPngSignature[] = "\x89PNG";

// Little-endian fields of the file, with every read checked against its end.
class Bytes {
  public:
    explicit Bytes(const std::string& bytes) : bytes_(bytes) {}

    // The check is ordered so that at + count is never computed: at is tested first, then count
    // against what is left. Has(size, 0) is true.
    bool Has(size_t at, size_t count) const {
        return at <= bytes_.size() && count <= bytes_.size() - at;
    }
    // Byte and the wider reads do not check bounds; callers make sure of the range with Has first.
    unsigned Byte(size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
    // The value is little-endian: bytes 0x34, 0x12 give 0x1234.
    unsigned U16(size_t at) const { return Byte(at) | Byte(at + 1) << 8; }
    uint32_t U32(size_t at) const { return U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16; }
    int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
    bool StartsWith(size_t at, const std::string& text) const {
        return Has(at, text.size()) && bytes_.compare(at, text.size(), text) == 0;
    }

  private:
    // This is a reference, so the string given to the constructor must outlive the object.
    const std::string& bytes_;
};

// Where the parts of one bitmap image lie in the file.
struct ImageLayout {
    int width = 0;
    int height = 0;
    unsigned bitCount = 0;
    size_t pixels = 0;
    size_t pixelRow = 0;
    size_t andMask = 0;  // 1 bit a pixel, set where the icon is transparent
    size_t andRow = 0;
};

// A bitmap row's size: rows are padded to 4 bytes.
size_t RowBytes(int width, unsigned bitCount) {
    // For width 16 at 1 bit this gives (16+31)/32*4 = 4 bytes; at 24 bits it gives (384+31)/32*4 =
    // 48.
    return (static_cast<size_t>(width) * bitCount + 31) / 32 * 4;
}

bool IsSupportedBitCount(unsigned bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
}

// The offset of the image to read: the 16-pixel one, or the first.
bool ChooseImage(const Bytes& file, size_t* offset, std::string* error) {
    if (!file.Has(0, kDirectorySize) || file.U16(0) != 0 || file.U16(2) != kIconType) {
        *error = "not an .ico file";
        return false;
    }
    const unsigned count = file.U16(4);
    // count*kEntrySize is at most 65535*16, and Has checks it against the file size.
    if (count == 0 || !file.Has(kDirectorySize, count * kEntrySize)) {
        *error = "the icon directory is empty or cut short";
        return false;
    }
    // If no entry's width byte is 16, the first entry is used.
    size_t chosen = kDirectorySize;
    for (unsigned i = 0; i < count; ++i) {
        const size_t entry = kDirectorySize + i * kEntrySize;
        // Only the width byte is compared, so a 16-wide image is taken whatever its height or
        // depth.
        if (file.Byte(entry) == kPreferredSize) {
            chosen = entry;
            break;
        }
    }
    *offset = file.U32(chosen + kEntryOffsetField);
    return true;
}

bool ReadLayout(const Bytes& file, size_t image, ImageLayout* layout, std::string* error) {
    // StartsWith checks bounds, so an offset beyond the file falls through to the header check
    // below.
    if (file.StartsWith(image, kPngSignature)) {
        *error = "PNG images in icons are not supported";
        return false;
    }
    // The header's first field is its own size. Less than 40 is rejected; a larger header is
    // allowed and skipped over when the pixels are located.
    if (!file.Has(image, kInfoHeaderSize) || file.U32(image) < kInfoHeaderSize) {
        *error = "the image header is cut short";
        return false;
    }
    layout->width = file.I32(image + kWidthField);
    // The stored height counts both the colour rows and the mask rows, for example 32 for a 16x16
    // icon, so halving it gives the image's height.
    layout->height = file.I32(image + kHeightField) / 2;  // the colours, then the AND mask
    layout->bitCount = file.U16(image + kBitCountField);
    if (layout->width <= 0 || layout->width > kLargestSide || layout->height <= 0 ||
        layout->height > kLargestSide || file.U32(image + kCompressionField) != 0 ||
        !IsSupportedBitCount(layout->bitCount)) {
        *error = "unsupported image format";
        return false;
    }
    size_t paletteSize = 0;
    // Depths of 1, 4 and 8 bits have a palette of 4-byte entries before the pixels. There are
    // colorsUsed entries, or 2^bitCount when that field is 0: at 4 bits, 16 entries take 64 bytes.
    if (layout->bitCount <= kLargestPalettedBits) {
        const uint32_t colorsUsed = file.U32(image + kColorsUsedField);
        paletteSize = (colorsUsed != 0 ? colorsUsed : 1u << layout->bitCount) * kPaletteEntrySize;
    }
    const size_t height = static_cast<size_t>(layout->height);
    // The pixels follow the header, at its stated size, and the palette; the AND mask follows the
    // last pixel row.
    layout->pixels = image + file.U32(image) + paletteSize;
    layout->pixelRow = RowBytes(layout->width, layout->bitCount);
    layout->andMask = layout->pixels + layout->pixelRow * height;
    layout->andRow = RowBytes(layout->width, 1);
    // This one check also covers the colour rows, since they end where the mask begins.
    if (!file.Has(layout->andMask, layout->andRow * height)) {
        *error = "the image data is cut short";
        return false;
    }
    return true;
}

// Rows are stored from the bottom up.
size_t RowStart(const ImageLayout& layout, size_t first, size_t rowBytes, int y) {
    // y counts from the top, so for height 16, y = 0 reads stored row 15.
    return first + rowBytes * static_cast<size_t>(layout.height - 1 - y);
}

unsigned Alpha(const Bytes& file, const ImageLayout& layout, int x, int y) {
    // This is reached only for 32-bit images, where each pixel takes 4 bytes.
    return file.Byte(RowStart(layout, layout.pixels, layout.pixelRow, y) +
                     static_cast<size_t>(x) * 4 + kAlphaByte);
}

bool IsMaskedOut(const Bytes& file, const ImageLayout& layout, int x, int y) {
    const unsigned byte =
        file.Byte(RowStart(layout, layout.andMask, layout.andRow, y) + static_cast<size_t>(x / 8));
    // Bits run from the most significant: x = 0 is bit 7 of the row's first byte, and x = 9 is bit
    // 6 of the second byte.
    return (byte >> (7 - x % 8) & 1) != 0;
}

// Old 32-bit icons leave the alpha at zero and rely on the AND mask.
bool HasAlpha(const Bytes& file, const ImageLayout& layout) {
    // Any other depth is decided by the AND mask alone.
    if (layout.bitCount != kAlphaBits) return false;
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            // One nonzero alpha anywhere makes the alpha channel decide for every pixel.
            if (Alpha(file, layout, x, y) != 0) return true;
        }
    }
    return false;
}

}  // namespace

bool ReadIconMask(const std::string& bytes, IconMask* mask, std::string* error) {
    const Bytes file(bytes);
    size_t image = 0;
    ImageLayout layout;
    if (!ChooseImage(file, &image, error) || !ReadLayout(file, image, &layout, error)) {
        return false;
    }
    const bool alpha = HasAlpha(file, layout);
    mask->width = layout.width;
    mask->height = layout.height;
    // Clearing first means a reused mask ends up with exactly width × height entries, top row
    // first.
    mask->drawn.clear();
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            // With alpha, a pixel is drawn at alpha 128 or more; without it, a pixel is drawn
            // where its AND bit is clear.
            mask->drawn.push_back(alpha ? Alpha(file, layout, x, y) >= kOpaqueAlpha
                                        : !IsMaskedOut(file, layout, x, y));
        }
    }
    return true;
}
