// Images: PNG files read with libpng, kept as textures, drawn plain, stretched or rotated with
// the current colour multiplier and blend mode. Pure green is made transparent in a second copy
// of the picture, so a draw with transparency off still shows the green.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <tuple>

#include "platform/added_draws.h"
#include "platform/draw_list.h"
#include "platform/picture_files.h"
#include "platform/platform_state.h"

namespace platform {
using namespace detail;

namespace {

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

// Makes the entry's textures from the pixels (w x h, at the entry's pixel scale).
bool fillEntry(ImageEntry& entry, const std::vector<std::uint8_t>& rgba, int w, int h) {
    State& s = state();
    entry.keyed.reset();
    entry.opaque = true;
    for (std::size_t i = 3; entry.opaque && i < rgba.size(); i += 4) entry.opaque = rgba[i] == 255;
    std::vector<std::uint32_t> plain = toArgb(rgba);
    entry.plain = makeTexture(plain, w, h, entry.opaque);
    if (!entry.plain) return false;
    std::vector<std::uint8_t> keyed;
    std::vector<std::uint32_t> keyedArgb;
    if (keyOutGreen(rgba, w, h, keyed)) {
        keyedArgb = toArgb(keyed);
        entry.keyed = makeTexture(keyedArgb, w, h, false);
    }
    entry.pixelWidth = w;
    entry.pixelHeight = h;
    entry.plainPixels.clear();
    entry.keyedPixels.clear();
    if (s.softwareRenderer) {
        entry.plainPixels = std::move(plain);
        entry.keyedPixels = std::move(keyedArgb);
    }
    return true;
}

// A picture, or one cell of a sheet, from the pixels read at `fileScale`; -1 when it cannot be
// made.
Image addImage(const Pixels& px, int fileScale, const std::string& source, int cell = -1,
               int across = 0, int cellWidth = 0, int cellHeight = 0) {
    State& s = state();
    ImageEntry entry;
    if (px.rgba.empty() || !fillEntry(entry, px.rgba, px.width, px.height)) return -1;
    entry.width = std::max(1, px.width / fileScale);
    entry.height = std::max(1, px.height / fileScale);
    entry.source = source;
    entry.cell = cell;
    entry.across = across;
    entry.cellWidth = cellWidth;
    entry.cellHeight = cellHeight;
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
    // An added copy keeps its pixels too, so a run of added draws can be composed on the CPU;
    // shared, so a run that holds them outlives the copy's eviction.
    AddedPixels pixels;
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

// The pixels of `source` through the key's colour multiplier and alpha.
std::vector<std::uint32_t> tintPixels(const std::vector<std::uint32_t>& source,
                                      const TintKey& key) {
    std::vector<std::uint32_t> pixels(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        std::uint32_t p = source[i];
        std::uint32_t r = ((p >> 16) & 255) * std::uint32_t(key.r) / 255;
        std::uint32_t g = ((p >> 8) & 255) * std::uint32_t(key.g) / 255;
        std::uint32_t b = (p & 255) * std::uint32_t(key.b) / 255;
        std::uint32_t a = (p >> 24) * std::uint32_t(key.a) / 255;
        if (key.additive) {
            // Adding colour * alpha is adding the premultiplied colour at full alpha.
            r = r * a / 255;
            g = g * a / 255;
            b = b * a / 255;
            a = 255;
        }
        pixels[i] = a << 24 | r << 16 | g << 8 | b;
    }
    return pixels;
}

// The tinted copy for the current colour multiplier, made on first use; null when the entry
// keeps no pixels (not the software renderer) or the texture cannot be made.
const Tinted* tinted(int image, const ImageEntry& entry, bool keyed, int alpha, bool additive) {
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
        Tinted t;
        std::vector<std::uint32_t> pixels = tintPixels(source, key);
        t.texture = makeTexture(pixels, entry.pixelWidth, entry.pixelHeight,
                                additive || (!keyed && entry.opaque && key.a == 255));
        if (!t.texture) return nullptr;
        if (additive) t.pixels = makeAddedPicture(std::move(pixels), entry.pixelWidth);
        it = cache.emplace(key, std::move(t)).first;
    }
    it->second.lastUsed = s.frames;
    return &it->second;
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
        if (const Tinted* t = tinted(image, entry, keyed, alpha, additive)) {
            prepareTexture(t->texture.get(), false, opaque || additive, alpha != 255 || additive);
            return t->texture.get();
        }
    }
    SDL_Texture* t = keyed ? entry.keyed.get() : entry.plain.get();
    prepareTexture(t, true, opaque);
    return t;
}

// Cell `cell` of a sheet read at the scale `k`, whose cells are cellWidth x cellHeight units,
// `across` to a row.
Pixels cutCell(const Pixels& sheet, int k, int cell, int across, int cellWidth, int cellHeight) {
    return cutPixels(sheet, cell % across * cellWidth * k, cell / across * cellHeight * k,
                     cellWidth * k, cellHeight * k);
}

}  // namespace

bool detail::addedPlace(const DrawCommand& c, SDL_Rect& dest) {
    State& s = state();
    if (!s.softwareRenderer || c.blend != Blend::Add) return false;
    const bool turned = c.op == DrawOp::Rotated && (c.angle != 0.0 || c.scale != 1.0);
    if ((c.op != DrawOp::Image && c.op != DrawOp::Rotated) || turned) return false;
    auto it = s.images.find(c.handle);
    if (it == s.images.end()) return false;
    const ImageEntry& entry = it->second;
    const int k = s.pixelScale;
    // A picture drawn larger than it was read takes the renderer's filtered stretch.
    if (entry.pixelWidth != entry.width * k || entry.pixelHeight != entry.height * k) return false;
    const int left = c.op == DrawOp::Image ? c.v[0] : c.v[0] - entry.width / 2;
    const int top = c.op == DrawOp::Image ? c.v[1] : c.v[1] - entry.height / 2;
    dest = SDL_Rect{left * k, top * k, entry.pixelWidth, entry.pixelHeight};
    return true;
}

AddedPixels detail::addedPixels(const DrawCommand& c) {
    State& s = state();
    auto it = s.images.find(c.handle);
    if (it == s.images.end()) return nullptr;
    const bool keyed = c.flag && it->second.keyed;
    const Tinted* t = tinted(c.handle, it->second, keyed, c.strength, true);
    return t ? t->pixels : nullptr;
}

Image loadImage(const std::string& path) {
    if (!state().initialised) return -1;
    Pixels px;
    int fileScale = 1;
    if (!readPicture(path, state().pixelScale, px, fileScale)) return -1;
    return addImage(px, fileScale, path);
}

std::vector<Image> loadImageCells(const std::string& path, int across, int down, int cellWidth,
                                  int cellHeight) {
    int count = across > 0 && down > 0 ? across * down : 0;
    std::vector<Image> cells(std::size_t(count), -1);
    Pixels px;
    int k = 1;
    if (count == 0 || cellWidth <= 0 || cellHeight <= 0 || !state().initialised ||
        !readPicture(path, state().pixelScale, px, k))
        return cells;
    // A cell that lies partly outside the picture is cut short; one wholly outside stays -1.
    for (int i = 0; i < count; ++i) {
        const Pixels cell = cutCell(px, k, i, across, cellWidth, cellHeight);
        cells[std::size_t(i)] = addImage(cell, k, path, i, across, cellWidth, cellHeight);
    }
    return cells;
}

void detail::reloadImages() {
    State& s = state();
    forgetTints(-1);
    for (auto& [handle, entry] : s.images) {
        Pixels px;
        int k = 1;
        if (entry.source.empty() || !readPicture(entry.source, s.pixelScale, px, k)) continue;
        if (entry.cell >= 0)
            px = cutCell(px, k, entry.cell, entry.across, entry.cellWidth, entry.cellHeight);
        if (!px.rgba.empty()) fillEntry(entry, px.rgba, px.width, px.height);
    }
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

namespace {

// Writes down one draw of a picture with its coordinates as the call gave them.
void recordImage(DrawOp op, Image image, bool transparent, std::initializer_list<int> v,
                 double scale = 1.0, double angle = 0.0) {
    DrawCommand c;
    c.op = op;
    c.handle = image;
    c.flag = transparent;
    std::copy(v.begin(), v.end(), c.v);
    c.scale = scale;
    c.angle = angle;
    recordDraw(std::move(c));
}

}  // namespace

void drawImage(int x, int y, Image image, bool transparent) {
    recordImage(DrawOp::Image, image, transparent, {x, y});
}

void drawImageStretched(int x1, int y1, int x2, int y2, Image image, bool transparent) {
    if (x1 == x2 || y1 == y2) return;
    recordImage(DrawOp::Stretched, image, transparent, {x1, y1, x2, y2});
}

void drawImageRotated(int cx, int cy, double scale, double angle, Image image, bool transparent) {
    if (!(scale > 0.0)) return;
    recordImage(DrawOp::Rotated, image, transparent, {cx, cy}, scale, angle);
}

void detail::rasterImage(const DrawCommand& c) {
    int w = 0, h = 0;
    SDL_Texture* t = textureFor(c.handle, c.flag, &w, &h);
    if (!t) return;
    SDL_Rect dest{c.v[0], c.v[1], w, h};
    SDL_RenderCopy(state().renderer, t, nullptr, &dest);
}

void detail::rasterStretched(const DrawCommand& c) {
    SDL_Texture* t = textureFor(c.handle, c.flag);
    const int x1 = c.v[0], y1 = c.v[1], x2 = c.v[2], y2 = c.v[3];
    if (!t) return;
    // A rectangle given right-to-left or bottom-to-top mirrors the picture.
    int flip = (x2 < x1 ? SDL_FLIP_HORIZONTAL : 0) | (y2 < y1 ? SDL_FLIP_VERTICAL : 0);
    SDL_Rect dest{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
    if (flip == 0)
        SDL_RenderCopy(state().renderer, t, nullptr, &dest);
    else
        SDL_RenderCopyEx(state().renderer, t, nullptr, &dest, 0.0, nullptr, SDL_RendererFlip(flip));
}

void detail::rasterRotated(const DrawCommand& c) {
    int w = 0, h = 0;
    SDL_Texture* t = textureFor(c.handle, c.flag, &w, &h);
    if (!t) return;
    const int cx = c.v[0], cy = c.v[1];
    const double scale = c.scale, angle = c.angle;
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

}  // namespace platform
