// The desktop icon, in the sizes the desktop menus ask for and as SVG.
#pragma once

#include <filesystem>

#include "tools/artgen/canvas.h"

namespace artgen {

inline constexpr int kIconSizes[] = {48, 128, 256};

// The icon at size x size pixels.
Surface makeIcon(int size);
// Writes HICOLOR/<n>x<n>/apps/kolvaro.png for each size and HICOLOR/scalable/apps/kolvaro.svg.
bool writeIcons(const std::filesystem::path& hicolor);

}  // namespace artgen
