/*
 * Draws a picture with its drop shadow: first a black, half-opaque copy 4 px down-right, then the
 * picture itself.
 */
#include "ui/shadowed_sprite.h"

void drawShadowedSprite(int x, int y, platform::Image image) {
    constexpr int halfOpacity = 128;
    platform::setDrawBright(0, 0, 0);
    platform::setBlend(platform::Blend::Alpha, halfOpacity);
    platform::drawImage(x + 4, y + 4, image, true);
    platform::setBlend(platform::Blend::None);
    platform::setDrawBright(255, 255, 255);
    platform::drawImage(x, y, image, true);
}
