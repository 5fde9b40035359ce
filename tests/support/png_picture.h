#pragma once
// A PNG read through libpng as straight RGBA, for tests that compare screenshots or the shipped
// pictures pixel by pixel. Header-only.

#include <png.h>

#include <cstddef>
#include <filesystem>
#include <vector>

namespace testpng {

struct Picture {
    int width = 0, height = 0;
    std::vector<png_byte> pixels;  // row by row, 4 bytes a pixel
    // The pixel at (x, y): red, green, blue, alpha.
    const png_byte* at(int x, int y) const {
        return &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    }
};

// The picture in the file; an empty one (width 0) when it is missing or cannot be read.
inline Picture read(const std::filesystem::path& path) {
    Picture out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGBA;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        out.width = int(image.width);
        out.height = int(image.height);
    } else {
        png_image_free(&image);
        out.pixels.clear();
    }
    return out;
}

}  // namespace testpng
