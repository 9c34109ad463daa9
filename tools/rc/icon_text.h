#pragma once

#include <string>
#include <vector>

#include "tools/rc/icon_file.h"

// The terminal has no pixels: an icon stands there as kIconTextRows rows of kIconTextColumns
// full-width characters, each chosen by how much of its block of the image is drawn.
constexpr int kIconTextColumns = 4;
constexpr int kIconTextRows = 2;

// The rows in UTF-8.
std::vector<std::string> IconText(const IconMask& mask);
