// Drawing of the hand panels beside the board and of the editor's palettes.

#include "formations/hand_panel_draw.h"

#include <string>

#include "platform/platform.h"
#include "ui/shadowed_sprite.h"

namespace {

constexpr platform::Color white{255, 255, 255};
constexpr platform::Color black{0, 0, 0};
constexpr int halfOpacity = 128;

}  // namespace

void loadHandPanelImages(HandPanel& panel, platform::ImageSet& images) {
    panel.foreImage = images.load("data/image/havepieces_fore.png");
    panel.backImage = images.load("data/image/havepieces_back.png");
    panel.changeImage = images.load("data/image/havepieces_change.png");
}

void drawPanel(const HandPanel& panel, const std::vector<int>& sprites, bool flipped) {
    const int x = panel.x;
    const int y = panel.y;
    platform::drawImage(x, y, panel.backImage, true);

    platform::setBlend(platform::Blend::Alpha, halfOpacity);
    if (panel.hoverZone == 1) {
        platform::drawBox(x, y, x + 64, y + 32, white, true);
    } else if (panel.hoverZone == 2) {
        platform::drawBox(x, y + 416, x + 64, y + 448, white, true);
    } else if (panel.hoverZone > 2 && panel.palette) {
        const int top = y + 32 * panel.hoverZone - 64;
        platform::drawBox(x + 64, top, x + 80, top + 32, white, true);
    }
    platform::setBlend(platform::Blend::None);

    int slot = 0;
    for (int entry = panel.scroll; entry < handEntryCount && slot < 6; ++entry) {
        if (!panel.isVisible(entry)) continue;
        const int sy = y + 32 + 64 * slot;
        if (entry == panel.markedEntry) {
            platform::setBlend(platform::Blend::Alpha, halfOpacity);
            platform::drawBox(x, sy, x + 64, sy + 64, markColor, true);
            platform::setBlend(platform::Blend::None);
        }
        if (entry == panel.hoveredEntry) {
            platform::setBlend(platform::Blend::Alpha, halfOpacity);
            platform::drawBox(x, sy, x + 64, sy + 64, white, true);
            platform::setBlend(platform::Blend::None);
        }
        if (panel.palette) platform::drawImage(x + 64, sy, panel.changeImage, true);
        const int index = spriteIndexFor(HandPanel::kindOf(entry), panel.side, flipped);
        if (index >= 0 && index < static_cast<int>(sprites.size())) {
            drawShadowedSprite(x, sy, sprites[index]);
        }
        // The platform caches rendered strings, so the counts cost no rasterising per frame.
        platform::drawText(x + 2, sy + 2, std::to_string(panel.count(entry)), black);
        ++slot;
    }

    platform::drawImage(x, y, panel.foreImage, true);
}
