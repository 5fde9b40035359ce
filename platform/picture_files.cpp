// Reading the game's pictures: the file for the language and the size, decoded with libpng.

#include "platform/picture_files.h"

#include <png.h>

#include <algorithm>
#include <filesystem>

#include "platform/language.h"
#include "platform/paths.h"

namespace platform::detail {

namespace {

bool isFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// "x.png" drawn at twice the size: "x@2x.png".
std::string doubleSize(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + "@2x";
    return path.substr(0, dot) + "@2x" + path.substr(dot);
}

// The file of a picture named by its run-folder name, in the current language, at `scale`: in
// English, "data/image/x.png" is read from "data/image/en/x.png" where that file exists
// (pictures that carry words); any other picture is the same in both languages. At the scale of
// 2, "x@2x.png" of the same language is taken first where there is one.
std::string pictureFile(const std::string& path, int scale, int& fileScale) {
    static const std::string folder = "data/image/";
    std::vector<std::string> names;
    if (language() == Language::English && path.compare(0, folder.size(), folder) == 0)
        names.push_back(folder + "en/" + path.substr(folder.size()));
    names.push_back(path);
    for (const std::string& name : names) {
        if (scale == 2 && isFile(dataPath(doubleSize(name)))) {
            fileScale = 2;
            return dataPath(doubleSize(name));
        }
        fileScale = 1;
        if (isFile(dataPath(name))) return dataPath(name);
    }
    fileScale = 1;
    return dataPath(path);
}

bool readPng(const std::string& path, Pixels& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    // A corrupt header could claim a picture far larger than any the game uses.
    if (image.width == 0 || image.height == 0 || image.width > 8192 || image.height > 8192) {
        png_image_free(&image);
        return false;
    }
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

bool isKeyGreen(const std::uint8_t* p) {
    return p[0] == 0 && p[1] == 255 && p[2] == 0 && p[3] != 0;
}

}  // namespace

bool readPicture(const std::string& path, int scale, Pixels& out, int& fileScale) {
    return readPng(pictureFile(path, scale, fileScale), out);
}

Pixels cutPixels(const Pixels& from, int x0, int y0, int width, int height) {
    Pixels cell;
    const int w = std::min(width, from.width - x0), h = std::min(height, from.height - y0);
    if (w <= 0 || h <= 0 || x0 < 0 || y0 < 0) return cell;
    cell.width = w;
    cell.height = h;
    cell.rgba.resize(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        std::copy_n(&from.rgba[(std::size_t(y0 + y) * from.width + x0) * 4], std::size_t(w) * 4,
                    &cell.rgba[std::size_t(y) * w * 4]);
    return cell;
}

// Makes the pure green pixels transparent. Their colour becomes that of their visible
// neighbours, so bilinear filtering does not bleed green into the edges. False if none.
bool keyOutGreen(const std::vector<std::uint8_t>& in, int w, int h,
                 std::vector<std::uint8_t>& out) {
    bool any = false;
    for (std::size_t i = 0; i < in.size(); i += 4)
        if (isKeyGreen(&in[i])) {
            any = true;
            break;
        }
    if (!any) return false;
    out = in;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::size_t i = (std::size_t(y) * w + x) * 4;
            if (!isKeyGreen(&in[i])) continue;
            int sum[3] = {0, 0, 0}, count = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const std::uint8_t* n = &in[(std::size_t(ny) * w + nx) * 4];
                    if (isKeyGreen(n) || n[3] == 0) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += n[c];
                    ++count;
                }
            for (int c = 0; c < 3; ++c) out[i + c] = std::uint8_t(count ? sum[c] / count : 0);
            out[i + 3] = 0;
        }
    return true;
}

// Textures are kept in the picture's own pixel format, so drawing needs no per-pixel
// conversion (which a software renderer would otherwise do on every draw).
std::vector<std::uint32_t> toArgb(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint32_t> argb(rgba.size() / 4);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        argb[i] =
            std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
    return argb;
}

}  // namespace platform::detail
