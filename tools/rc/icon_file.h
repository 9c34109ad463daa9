#pragma once

#include <string>
#include <vector>

// Which pixels of an icon are drawn, that is, not transparent.
struct IconMask {
    int width = 0;
    int height = 0;
    std::vector<bool> drawn;  // row by row from the top

    bool At(int x, int y) const { return drawn[static_cast<size_t>(y * width + x)]; }
};

// Reads the mask of a Windows .ico file's image: the 16x16 one if there is one, else the
// first. Bitmap images of 1 to 32 bits per pixel; a 32-bit image's alpha decides, the AND
// mask otherwise. False with *error set on a malformed file or a PNG image.
bool ReadIconMask(const std::string& bytes, IconMask* mask, std::string* error);
