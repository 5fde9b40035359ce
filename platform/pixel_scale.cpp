// The picture's pixel scale: on a window larger than 800x600 the picture is drawn at twice the
// size, from the pictures drawn at twice the size and text set at twice the font size, so a
// large or high-density screen shows it sharp. The game's coordinates stay 800x600 throughout.

#include "platform/draw_list.h"
#include "platform/platform_state.h"

namespace platform::detail {

namespace {

// The scale the window's size calls for.
int wantedScale() {
    State& s = state();
    int outW = kPictureWidth, outH = kPictureHeight;
    SDL_GetRendererOutputSize(s.renderer, &outW, &outH);
    return outW > kPictureWidth || outH > kPictureHeight ? 2 : 1;
}

SDL_Texture* newPicture(SDL_Texture* like, int k) {
    State& s = state();
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_QueryTexture(like, &format, nullptr, nullptr, nullptr);
    return SDL_CreateTexture(s.renderer, format, SDL_TEXTUREACCESS_TARGET, kPictureWidth * k,
                             kPictureHeight * k);
}

}  // namespace

void drawInto(SDL_Texture* target) {
    State& s = state();
    SDL_SetRenderTarget(s.renderer, target);
    SDL_RenderSetScale(s.renderer, float(s.pixelScale), float(s.pixelScale));
}

void followWindowSize() {
    State& s = state();
    const int k = wantedScale();
    if (k == s.pixelScale) return;
    SDL_Texture* picture = newPicture(s.picture, k);
    SDL_Texture* presented = newPicture(s.presented, k);
    if (!picture || !presented) {
        // Not enough for the larger picture: the picture stays as it is, scaled up.
        if (picture) SDL_DestroyTexture(picture);
        if (presented) SDL_DestroyTexture(presented);
        return;
    }
    // The old picture, scaled, under whatever the next frame draws over it (a dialog).
    for (auto [from, to] : {std::pair{s.picture, picture}, std::pair{s.presented, presented}}) {
        SDL_SetRenderTarget(s.renderer, to);
        SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(s.renderer, from, nullptr, nullptr);
        SDL_DestroyTexture(from);
    }
    s.picture = picture;
    s.presented = presented;
    s.pixelScale = k;
    s.presentedPixelsValid = false;
    s.showAgain = true;
    reloadImages();
    reloadText();
    forgetLastFrame();
    drawInto(s.picture);
}

}  // namespace platform::detail
