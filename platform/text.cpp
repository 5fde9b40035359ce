// Text in the default font: a face that fontconfig finds for Japanese, about 16 px, rendered by
// SDL2_ttf. Each distinct string is rasterised once, in white, and kept as a texture; drawing
// tints it with the requested colour.

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <iostream>

#include "platform/draw_list.h"
#include "platform/platform_state.h"

namespace platform {
using namespace detail;

namespace {

constexpr int kFontSize = 16;
constexpr std::size_t kCacheLimit = 1024;

struct CachedText {
    TexturePtr texture;
    int width = 0;  // pixels of the texture
    int height = 0;
    int scale = 1;  // the pixel scale it was set for
    long lastUsed = 0;
};

struct TextState {
    TTF_Font* font = nullptr;      // measures: the layout is that of the 16 px font
    TTF_Font* drawFont = nullptr;  // draws: the same face at the picture's pixel scale
    std::string face;
    std::unordered_map<std::string, CachedText> cache;
    // Widths measured so far: a layout measures the same strings every frame, and shaping them
    // again each time costs more than drawing them. The measuring font never changes size.
    std::unordered_map<std::string, int> widths;
};

TextState& text() {
    static TextState t;
    return t;
}

bool coversJapanese(FcPattern* pattern) {
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
    return FcCharSetHasChar(chars, 0x3042) && FcCharSetHasChar(chars, 0x5BFE) &&
           FcCharSetHasChar(chars, 'A');
}

// The file of the best sans-serif face that has kana and kanji, or "" when there is none.
std::string findJapaneseFace() {
    std::string path;
    if (!FcInit()) return path;
    for (const char* name : {"IPAGothic:lang=ja", "sans-serif:lang=ja"}) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcFontSet* set = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
        if (set) {
            for (int i = 0; i < set->nfont && path.empty(); ++i) {
                FcChar8* file = nullptr;
                if (coversJapanese(set->fonts[i]) &&
                    FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                    path = reinterpret_cast<const char*>(file);
            }
            FcFontSetDestroy(set);
        }
        FcPatternDestroy(pattern);
        if (!path.empty()) break;
    }
    // Nothing else asks fontconfig anything; its caches are let go at once.
    FcFini();
    return path;
}

CachedText* rendered(const std::string& s) {
    TextState& t = text();
    if (!t.font || s.empty() || !state().initialised) return nullptr;
    auto it = t.cache.find(s);
    if (it == t.cache.end()) {
        if (t.cache.size() >= kCacheLimit) {
            // Strings not drawn in the last few seconds go first; if all are recent, start over.
            long now = state().frames;
            std::erase_if(t.cache, [now](const auto& e) { return now - e.second.lastUsed > 300; });
            if (t.cache.size() >= kCacheLimit) t.cache.clear();
        }
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended(t.drawFont, s.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) return nullptr;
        CachedText entry;
        entry.scale = t.drawFont == t.font ? 1 : state().pixelScale;
        entry.texture.reset(SDL_CreateTextureFromSurface(state().renderer, surface));
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
        if (!entry.texture) return nullptr;
        it = t.cache.emplace(s, std::move(entry)).first;
    }
    it->second.lastUsed = state().frames;
    return &it->second;
}

}  // namespace

bool detail::initText() {
    if (TTF_Init() != 0) return false;
    std::string face = findJapaneseFace();
    if (face.empty()) {
        std::cerr << "kolvaro: no font with Japanese characters found\n";
        return false;
    }
    text().face = face;
    text().font = TTF_OpenFont(face.c_str(), kFontSize);
    if (!text().font) std::cerr << "kolvaro: cannot open font " << face << "\n";
    reloadText();
    return text().font != nullptr;
}

void detail::reloadText() {
    TextState& t = text();
    t.cache.clear();
    if (t.drawFont && t.drawFont != t.font) TTF_CloseFont(t.drawFont);
    t.drawFont = t.font;
    const int k = state().pixelScale;
    if (t.font && k != 1) {
        t.drawFont = TTF_OpenFont(t.face.c_str(), kFontSize * k);
        if (!t.drawFont) t.drawFont = t.font;
    }
}

void detail::shutdownText() {
    TextState& t = text();
    t.cache.clear();
    t.widths.clear();
    if (t.drawFont && t.drawFont != t.font) TTF_CloseFont(t.drawFont);
    if (t.font) TTF_CloseFont(t.font);
    t.font = nullptr;
    t.drawFont = nullptr;
    TTF_Quit();
}

namespace {

// Where rendered text goes, in picture units: at the scale of 2 the text was set at twice the
// font size.
SDL_FRect textRect(int x, int y, const CachedText& c) {
    const float k = c.scale;
    return SDL_FRect{float(x), float(y), float(c.width) / k, float(c.height) / k};
}

}  // namespace

void detail::drawTextRaw(int x, int y, const std::string& s, Color color) {
    CachedText* c = rendered(s);
    if (!c) return;
    SDL_SetTextureBlendMode(c->texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(c->texture.get(), 255);
    SDL_SetTextureColorMod(c->texture.get(), Uint8(std::clamp(color.r, 0, 255)),
                           Uint8(std::clamp(color.g, 0, 255)), Uint8(std::clamp(color.b, 0, 255)));
    const SDL_FRect dest = textRect(x, y, *c);
    SDL_RenderCopyF(state().renderer, c->texture.get(), nullptr, &dest);
}

void drawText(int x, int y, const std::string& s, Color color) {
    if (s.empty()) return;
    DrawCommand c;
    c.op = DrawOp::Text;
    c.v[0] = x;
    c.v[1] = y;
    auto byte = [](int v) { return std::uint32_t(std::clamp(v, 0, 255)); };
    c.color = byte(color.r) << 16 | byte(color.g) << 8 | byte(color.b);
    c.text = s;
    recordDraw(std::move(c));
}

void detail::rasterText(const DrawCommand& command) {
    CachedText* c = rendered(command.text);
    if (!c) return;
    // Text follows the blend mode like every other draw, but not the image colour multiplier.
    prepareTexture(c->texture.get(), false);
    SDL_SetTextureColorMod(c->texture.get(), Uint8(command.color >> 16 & 255),
                           Uint8(command.color >> 8 & 255), Uint8(command.color & 255));
    const SDL_FRect dest = textRect(command.v[0], command.v[1], *c);
    SDL_RenderCopyF(state().renderer, c->texture.get(), nullptr, &dest);
}

int textWidth(const std::string& s) {
    TextState& t = text();
    if (!t.font || s.empty()) return 0;
    if (auto it = t.widths.find(s); it != t.widths.end()) return it->second;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(t.font, s.c_str(), &w, &h) != 0) return 0;
    if (t.widths.size() >= kCacheLimit) t.widths.clear();
    t.widths.emplace(s, w);
    return w;
}

int fontHeight() {
    return text().font ? TTF_FontHeight(text().font) : kFontSize;
}

}  // namespace platform
