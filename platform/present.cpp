// Ending a frame: the draw list rasterised where it changed, the picture shown in the window
// (scaled, with black bars where the window's shape differs) and the readable copy kept where
// tests or the scripted runner need one.

#include <algorithm>

#include "platform/draw_list.h"
#include "platform/platform_state.h"

namespace platform {
using namespace detail;

// The rectangle of the window (in renderer output pixels) that shows the picture.
SDL_Rect detail::pictureRect() {
    State& s = state();
    int outW = kPictureWidth, outH = kPictureHeight;
    if (s.renderer) SDL_GetRendererOutputSize(s.renderer, &outW, &outH);
    double scale = std::min(double(outW) / kPictureWidth, double(outH) / kPictureHeight);
    int w = std::max(1, int(kPictureWidth * scale + 0.5));
    int h = std::max(1, int(kPictureHeight * scale + 0.5));
    return SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

void present() {
    State& s = state();
    if (!s.initialised) return;
    followWindowSize();
    const bool changed = rasteriseFrame();
    s.presentedSinceWake = true;
    ++s.frames;
    s.lastFrameShown = changed || s.showAgain || s.debugLinesShown != s.debugLinesAdded;
    if (!s.lastFrameShown) {
        // A scripted run keeps its frame rate whether or not a frame changed the picture; a
        // window at rest sleeps in processMessages() instead.
        if (scripted()) pace();
        return;
    }
    s.showAgain = false;
    s.debugLinesShown = s.debugLinesAdded;
    // The copy that readPixel() and saveScreenshot() read is kept only where something may
    // read it (tests, the scripted runner) or where debug lines must go over the picture; a
    // plain game window skips a full-picture copy every frame.
    s.presentedCopy =
        s.options.headless || s.options.scriptedInput || s.frameHook || !s.debug.empty();
    SDL_Texture* shown = s.picture;
    if (s.presentedCopy) {
        drawInto(s.presented);
        SDL_SetTextureBlendMode(s.picture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(s.picture, 255, 255, 255);
        SDL_SetTextureAlphaMod(s.picture, 255);
        SDL_RenderCopy(s.renderer, s.picture, nullptr, nullptr);
        int lineHeight = std::max(1, fontHeight());
        std::size_t fit = std::size_t(kPictureHeight / lineHeight);
        std::size_t first = s.debug.size() > fit ? s.debug.size() - fit : 0;
        for (std::size_t i = first; i < s.debug.size(); ++i) {
            int y = int(i - first) * lineHeight;
            drawTextRaw(1, y + 1, s.debug[i], {0, 0, 0});
            drawTextRaw(0, y, s.debug[i], {255, 255, 255});
        }
        shown = s.presented;
    }
    if (!s.options.headless) {
        SDL_SetRenderTarget(s.renderer, nullptr);
        SDL_Rect dest = pictureRect();
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(s.renderer, &outW, &outH);
        if (dest.x > 0 || dest.y > 0 || dest.w < outW || dest.h < outH) {
            SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
            SDL_RenderClear(s.renderer);
        }
        SDL_SetTextureBlendMode(shown, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(shown, 255, 255, 255);
        SDL_SetTextureAlphaMod(shown, 255);
        SDL_RenderCopy(s.renderer, shown, nullptr, &dest);
        SDL_RenderPresent(s.renderer);
    }
    drawInto(s.picture);
    s.presentedPixelsValid = false;
    ++s.shown;
    pace();
}

void clearScreen() {
    recordDraw(DrawCommand{});
}

void detail::rasterClear() {
    State& s = state();
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
}

long frameCount() {
    return state().frames;
}

}  // namespace platform
