#pragma once
// Private to platform/*.cpp: reading the game's pictures from their files (the right language
// and size), and turning their pixels into what the textures are made of.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::detail {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // row by row, 4 bytes per pixel
};

// Reads the picture named by its run-folder name ("data/image/back.png") for the current
// language at the pixel scale `scale` (1, or 2 for large screens, which takes "back@2x.png"
// where there is one). `fileScale` tells the scale of the file read. False when there is none
// or it cannot be read.
bool readPicture(const std::string& path, int scale, Pixels& out, int& fileScale);
// The part of a picture from (x, y), w x h pixels, cut short where it leaves the picture; empty
// when it lies wholly outside.
Pixels cutPixels(const Pixels& from, int x, int y, int w, int h);
// Makes the pure green pixels transparent (see picture_files.cpp). False if there are none.
bool keyOutGreen(const std::vector<std::uint8_t>& in, int w, int h, std::vector<std::uint8_t>& out);
// RGBA bytes to ARGB words.
std::vector<std::uint32_t> toArgb(const std::vector<std::uint8_t>& rgba);

}  // namespace platform::detail
