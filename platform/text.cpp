// Text in the default font: a face that fontconfig finds for Japanese, about 16 px, rendered by
// SDL2_ttf. Each distinct string is rasterised once, in white, and kept as a texture; drawing
// tints it with the requested colour.

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <iostream>

#include "platform/platform_state.h"

namespace platform {
using namespace detail;

namespace {

constexpr int kFontSize = 16;
constexpr std::size_t kCacheLimit = 1024;

struct CachedText {
    TexturePtr texture;
    int width = 0;
    int height = 0;
    long lastUsed = 0;
};

struct TextState {
    TTF_Font* font = nullptr;
    std::unordered_map<std::string, CachedText> cache;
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
            TTF_RenderUTF8_Blended(t.font, s.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) return nullptr;
        CachedText entry;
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
    text().font = TTF_OpenFont(face.c_str(), kFontSize);
    if (!text().font) std::cerr << "kolvaro: cannot open font " << face << "\n";
    return text().font != nullptr;
}

void detail::shutdownText() {
    text().cache.clear();
    if (text().font) TTF_CloseFont(text().font);
    text().font = nullptr;
    TTF_Quit();
}

void detail::drawTextRaw(int x, int y, const std::string& s, Color color) {
    CachedText* c = rendered(s);
    if (!c) return;
    SDL_SetTextureBlendMode(c->texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(c->texture.get(), 255);
    SDL_SetTextureColorMod(c->texture.get(), Uint8(std::clamp(color.r, 0, 255)),
                           Uint8(std::clamp(color.g, 0, 255)), Uint8(std::clamp(color.b, 0, 255)));
    SDL_Rect dest{x, y, c->width, c->height};
    SDL_RenderCopy(state().renderer, c->texture.get(), nullptr, &dest);
}

void drawText(int x, int y, const std::string& s, Color color) {
    CachedText* c = rendered(s);
    if (!c) return;
    // Text follows the blend mode like every other draw, but not the image colour multiplier.
    prepareTexture(c->texture.get(), false);
    SDL_SetTextureColorMod(c->texture.get(), Uint8(std::clamp(color.r, 0, 255)),
                           Uint8(std::clamp(color.g, 0, 255)), Uint8(std::clamp(color.b, 0, 255)));
    SDL_Rect dest{x, y, c->width, c->height};
    SDL_RenderCopy(state().renderer, c->texture.get(), nullptr, &dest);
}

int textWidth(const std::string& s) {
    if (!text().font || s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(text().font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

int fontHeight() {
    return text().font ? TTF_FontHeight(text().font) : kFontSize;
}

}  // namespace platform
