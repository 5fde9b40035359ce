// Drawing of the hand panels beside the board and of the editor's palettes.

#include "formations/hand_panel_draw.h"

#include <string>

#include "platform/platform.h"

namespace {

constexpr platform::Color white{255, 255, 255};
constexpr platform::Color black{0, 0, 0};
constexpr int halfOpacity = 128;

// The piece in a slot is drawn smaller than on the board, leaving the slot's foot to its count.
constexpr int slotPieceSize = 48;

// The piece picture with its shadow, shrunk to slotPieceSize.
void drawSlotPiece(int left, int top, platform::Image sprite) {
    platform::setDrawBright(0, 0, 0);
    platform::setBlend(platform::Blend::Alpha, halfOpacity);
    platform::drawImageStretched(left + 3, top + 3, left + 3 + slotPieceSize,
                                 top + 3 + slotPieceSize, sprite, true);
    platform::setBlend(platform::Blend::None);
    platform::setDrawBright(255, 255, 255);
    platform::drawImageStretched(left, top, left + slotPieceSize, top + slotPieceSize, sprite,
                                 true);
}

// The count on a dark plate across the slot's foot, below the picture; `top` is the plate's.
void drawCount(int x, int top, int count) {
    // The platform caches rendered strings, so the counts cost no rasterising per frame.
    const std::string text = "\u00d7" + std::to_string(count);
    const int width = platform::textWidth(text);
    platform::setBlend(platform::Blend::Alpha, 170);
    platform::drawBox(x + 30 - width / 2 - 4, top, x + 34 + width / 2 + 4, top + 17, black, true);
    platform::setBlend(platform::Blend::None);
    platform::drawText(x + 32 - width / 2, top, text, white);
}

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
            drawSlotPiece(x + (64 - slotPieceSize) / 2, sy, sprites[index]);
        }
        drawCount(x, sy + slotPieceSize - 1, panel.count(entry));
        ++slot;
    }

    platform::drawImage(x, y, panel.foreImage, true);
}
