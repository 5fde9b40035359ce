// Images: PNG files read with libpng, kept as textures, drawn plain, stretched or rotated with
// the current colour multiplier and blend mode. Pure green is made transparent in a second copy
// of the picture, so a draw with transparency off still shows the green.

#include <png.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <tuple>

#include "platform/language.h"
#include "platform/paths.h"
#include "platform/platform_state.h"

namespace platform {
using namespace detail;

namespace {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // row by row, 4 bytes per pixel
};

// The file of a picture named by its run-folder name, in the current language: in English,
// "data/image/x.png" is read from "data/image/en/x.png" where that file exists (pictures that
// carry words); any other picture is the same in both languages.
std::string pictureFile(const std::string& path) {
    static const std::string folder = "data/image/";
    if (language() == Language::English && path.compare(0, folder.size(), folder) == 0) {
        const std::string english = dataPath(folder + "en/" + path.substr(folder.size()));
        std::error_code ec;
        if (std::filesystem::is_regular_file(english, ec)) return english;
    }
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

// Textures are kept in ARGB, which the picture's formats blend from without conversion; an
// opaque one takes the picture's own format in software, so drawing it is a plain copy.
TexturePtr makeTexture(const std::vector<std::uint32_t>& argb, int w, int h, bool opaque) {
    State& s = state();
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    Uint32 pictureFormat = 0;
    if (opaque && s.softwareRenderer &&
        SDL_QueryTexture(s.picture, &pictureFormat, nullptr, nullptr, nullptr) == 0 &&
        pictureFormat == SDL_PIXELFORMAT_RGB888)
        format = SDL_PIXELFORMAT_RGB888;
    SDL_Texture* t = SDL_CreateTexture(s.renderer, format, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return TexturePtr(t);
}

Image addImage(const std::vector<std::uint8_t>& rgba, int w, int h) {
    State& s = state();
    ImageEntry entry;
    entry.opaque = true;
    for (std::size_t i = 3; entry.opaque && i < rgba.size(); i += 4) entry.opaque = rgba[i] == 255;
    std::vector<std::uint32_t> plain = toArgb(rgba);
    entry.plain = makeTexture(plain, w, h, entry.opaque);
    if (!entry.plain) return -1;
    std::vector<std::uint8_t> keyed;
    std::vector<std::uint32_t> keyedArgb;
    if (keyOutGreen(rgba, w, h, keyed)) {
        keyedArgb = toArgb(keyed);
        entry.keyed = makeTexture(keyedArgb, w, h, false);
    }
    entry.width = w;
    entry.height = h;
    if (s.softwareRenderer) {
        entry.plainPixels = std::move(plain);
        entry.keyedPixels = std::move(keyedArgb);
    }
    // Handles are never reused, not even after the platform is shut down and started again, so
    // an image set that outlived its platform cannot delete a newer image.
    static int nextHandle = 0;
    int handle = nextHandle++;
    s.images.emplace(handle, std::move(entry));
    return handle;
}

// A software renderer multiplies colours and alpha pixel by pixel on every draw, on a slow
// path. Images with an alpha channel drawn through a colour multiplier (a button fading to red,
// a black silhouette) or at a blend strength below 255 (shadows, effects fading out) are instead
// drawn from a copy tinted and faded once, kept while it is in use.
struct TintKey {
    int image;
    bool keyed;
    int r, g, b, a;
    bool additive;  // alpha folded into the colour, the copy opaque (added, never blended)
    bool operator<(const TintKey& o) const {
        return std::tie(image, keyed, r, g, b, a, additive) <
               std::tie(o.image, o.keyed, o.r, o.g, o.b, o.a, o.additive);
    }
};
struct Tinted {
    TexturePtr texture;
    long lastUsed = 0;
};
constexpr std::size_t kTintLimit = 256;

std::map<TintKey, Tinted>& tints() {
    static std::map<TintKey, Tinted> t;
    return t;
}

void forgetTints(int image) {
    std::erase_if(tints(), [image](const auto& e) { return image < 0 || e.first.image == image; });
}

SDL_Texture* tinted(int image, const ImageEntry& entry, bool keyed, int alpha, bool additive) {
    State& s = state();
    TintKey key{image, keyed, s.brightR, s.brightG, s.brightB, alpha, additive};
    auto& cache = tints();
    auto it = cache.find(key);
    if (it == cache.end()) {
        const std::vector<std::uint32_t>& source = keyed ? entry.keyedPixels : entry.plainPixels;
        if (source.empty()) return nullptr;
        if (cache.size() >= kTintLimit) {
            auto oldest = std::min_element(
                cache.begin(), cache.end(),
                [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
            cache.erase(oldest);
        }
        std::vector<std::uint32_t> pixels(source.size());
        for (std::size_t i = 0; i < source.size(); ++i) {
            std::uint32_t p = source[i];
            std::uint32_t r = ((p >> 16) & 255) * std::uint32_t(key.r) / 255;
            std::uint32_t g = ((p >> 8) & 255) * std::uint32_t(key.g) / 255;
            std::uint32_t b = (p & 255) * std::uint32_t(key.b) / 255;
            std::uint32_t a = (p >> 24) * std::uint32_t(key.a) / 255;
            if (additive) {
                // Adding colour * alpha is adding the premultiplied colour at full alpha.
                r = r * a / 255;
                g = g * a / 255;
                b = b * a / 255;
                a = 255;
            }
            pixels[i] = a << 24 | r << 16 | g << 8 | b;
        }
        Tinted t;
        t.texture = makeTexture(pixels, entry.width, entry.height,
                                additive || (!keyed && entry.opaque && key.a == 255));
        if (!t.texture) return nullptr;
        it = cache.emplace(key, std::move(t)).first;
    }
    it->second.lastUsed = s.frames;
    return it->second.texture.get();
}

SDL_Texture* textureFor(Image image, bool transparent, int* w = nullptr, int* h = nullptr) {
    State& s = state();
    if (!s.initialised) return nullptr;
    auto it = s.images.find(image);
    if (it == s.images.end()) return nullptr;
    const ImageEntry& entry = it->second;
    if (w) *w = entry.width;
    if (h) *h = entry.height;
    bool keyed = transparent && entry.keyed;
    bool opaque = !keyed && entry.opaque;
    bool white = s.brightR == 255 && s.brightG == 255 && s.brightB == 255;
    // Opaque pictures keep the renderer's own fast path for a whole-picture alpha.
    int alpha = s.blend != Blend::None && !opaque ? s.blendStrength : 255;
    // Added pictures (effects) go through an opaque premultiplied copy: the renderer's add
    // then skips its per-pixel alpha work.
    bool additive = s.blend == Blend::Add;
    if (additive) alpha = s.blendStrength;
    if ((!white || alpha != 255 || additive) && s.softwareRenderer) {
        if (SDL_Texture* t = tinted(image, entry, keyed, alpha, additive)) {
            prepareTexture(t, false, opaque || additive, alpha != 255 || additive);
            return t;
        }
    }
    SDL_Texture* t = keyed ? entry.keyed.get() : entry.plain.get();
    prepareTexture(t, true, opaque);
    return t;
}

}  // namespace

Image loadImage(const std::string& path) {
    if (!state().initialised) return -1;
    Pixels px;
    if (!readPng(pictureFile(path), px)) return -1;
    return addImage(px.rgba, px.width, px.height);
}

std::vector<Image> loadImageCells(const std::string& path, int across, int down, int cellWidth,
                                  int cellHeight) {
    int count = across > 0 && down > 0 ? across * down : 0;
    std::vector<Image> cells(std::size_t(count), -1);
    Pixels px;
    if (count == 0 || cellWidth <= 0 || cellHeight <= 0 || !state().initialised ||
        !readPng(pictureFile(path), px))
        return cells;
    // A cell that lies partly outside the picture is cut short; one wholly outside stays -1.
    for (int row = 0; row < down; ++row)
        for (int col = 0; col < across; ++col) {
            int x0 = col * cellWidth, y0 = row * cellHeight;
            int w = std::min(cellWidth, px.width - x0), h = std::min(cellHeight, px.height - y0);
            if (w <= 0 || h <= 0) continue;
            std::vector<std::uint8_t> cell(std::size_t(w) * h * 4);
            for (int y = 0; y < h; ++y)
                std::copy_n(&px.rgba[(std::size_t(y0 + y) * px.width + x0) * 4], std::size_t(w) * 4,
                            &cell[std::size_t(y) * w * 4]);
            cells[std::size_t(row) * across + col] = addImage(cell, w, h);
        }
    return cells;
}

void deleteImage(Image image) {
    forgetTints(image);
    state().images.erase(image);
}

void deleteAllImages() {
    forgetTints(-1);
    state().images.clear();
}

bool imageSize(Image image, int& width, int& height) {
    auto it = state().images.find(image);
    if (it == state().images.end()) return false;
    width = it->second.width;
    height = it->second.height;
    return true;
}

void drawImage(int x, int y, Image image, bool transparent) {
    int w = 0, h = 0;
    SDL_Texture* t = textureFor(image, transparent, &w, &h);
    if (!t) return;
    SDL_Rect dest{x, y, w, h};
    SDL_RenderCopy(state().renderer, t, nullptr, &dest);
}

void drawImageStretched(int x1, int y1, int x2, int y2, Image image, bool transparent) {
    SDL_Texture* t = textureFor(image, transparent);
    if (!t || x1 == x2 || y1 == y2) return;
    // A rectangle given right-to-left or bottom-to-top mirrors the picture.
    int flip = (x2 < x1 ? SDL_FLIP_HORIZONTAL : 0) | (y2 < y1 ? SDL_FLIP_VERTICAL : 0);
    SDL_Rect dest{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
    if (flip == 0)
        SDL_RenderCopy(state().renderer, t, nullptr, &dest);
    else
        SDL_RenderCopyEx(state().renderer, t, nullptr, &dest, 0.0, nullptr, SDL_RendererFlip(flip));
}

void drawImageRotated(int cx, int cy, double scale, double angle, Image image, bool transparent) {
    int w = 0, h = 0;
    SDL_Texture* t = textureFor(image, transparent, &w, &h);
    if (!t || !(scale > 0.0)) return;
    float dw = float(w * scale), dh = float(h * scale);
    SDL_FRect dest{float(cx) - dw / 2, float(cy) - dh / 2, dw, dh};
    if (angle == 0.0) {
        // Unturned draws (every effect) take the plain copy: the software renderer's turning path
        // builds a temporary surface per call and costs many times more.
        if (scale == 1.0) {
            SDL_Rect whole{cx - w / 2, cy - h / 2, w, h};
            SDL_RenderCopy(state().renderer, t, nullptr, &whole);
        } else {
            SDL_RenderCopyF(state().renderer, t, nullptr, &dest);
        }
        return;
    }
    SDL_RenderCopyExF(state().renderer, t, nullptr, &dest, angle * 180.0 / M_PI, nullptr,
                      SDL_FLIP_NONE);
}

void detail::shutdownImages() {
    deleteAllImages();
}

// ---------------------------------------------------------------- shapes

void drawBox(int x1, int y1, int x2, int y2, Color color, bool filled) {
    State& s = state();
    if (!s.initialised || x1 == x2 || y1 == y2) return;
    SDL_Rect r{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
    prepareShape(color);
    if (filled)
        SDL_RenderFillRect(s.renderer, &r);
    else
        SDL_RenderDrawRect(s.renderer, &r);
}

void drawLine(int x1, int y1, int x2, int y2, Color color, int thickness) {
    State& s = state();
    if (!s.initialised) return;
    prepareShape(color);
    if (thickness <= 1) {
        SDL_RenderDrawLine(s.renderer, x1, y1, x2, y2);
        return;
    }
    // A thick line is a quad around the segment, `thickness` pixels across.
    double dx = x2 - x1, dy = y2 - y1;
    double length = std::hypot(dx, dy);
    if (length == 0) return;
    double nx = -dy / length * thickness / 2.0, ny = dx / length * thickness / 2.0;
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(s.renderer, &r, &g, &b, &a);
    SDL_Color c{r, g, b, a};
    SDL_Vertex v[4] = {{{float(x1 + nx), float(y1 + ny)}, c, {0, 0}},
                       {{float(x2 + nx), float(y2 + ny)}, c, {0, 0}},
                       {{float(x2 - nx), float(y2 - ny)}, c, {0, 0}},
                       {{float(x1 - nx), float(y1 - ny)}, c, {0, 0}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(s.renderer, nullptr, v, 4, indices, 6);
}

void drawTriangle(int x1, int y1, int x2, int y2, int x3, int y3, Color color) {
    State& s = state();
    if (!s.initialised) return;
    prepareShape(color);
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(s.renderer, &r, &g, &b, &a);
    SDL_Color c{r, g, b, a};
    SDL_Vertex v[3] = {{{float(x1), float(y1)}, c, {0, 0}},
                       {{float(x2), float(y2)}, c, {0, 0}},
                       {{float(x3), float(y3)}, c, {0, 0}}};
    SDL_RenderGeometry(s.renderer, nullptr, v, 3, nullptr, 0);
}

}  // namespace platform
