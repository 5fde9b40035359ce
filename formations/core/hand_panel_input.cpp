// HandPanel::panelInput: the panel's one frame of mouse input. Lives apart from the counting
// half of the panel because the editor's palettes and the match share it, and it is the only
// part of the panel that reads the mouse.

#include "formations/core/hand_panel.h"

namespace {

// Panel geometry, relative to the panel's top-left corner.
constexpr int columnWidth = 64;      // the entry column, x 0..63
constexpr int buttonColumnEnd = 79;  // a palette's +/- column, x 64..79
constexpr int arrowHeight = 32;      // up arrow y 0..31, down arrow y 416..447
constexpr int slotTop = 32;
constexpr int slotSize = 64;
constexpr int slotsShown = 6;
constexpr int downArrowTop = slotTop + slotsShown * slotSize;  // 416
constexpr int panelHeight = downArrowTop + arrowHeight;        // 448

// How long the +/- button must be held before it repeats every frame.
constexpr int repeatAfterFrames = 60;

}  // namespace

// Scrolls by the arrow zones and the wheel (only over the entry column), applies the palette's
// +/- column, and reports the entry under the cursor. hoveredEntry and
// hoverZone are rewritten for the next drawPanel().
int HandPanel::panelInput(const MouseState& mouse) {
    const int rx = mouse.x - x;
    const int ry = mouse.y - y;
    hoverZone = -1;

    const int last = lastStart();
    if (scroll > last) {
        // Entries vanished (a drop took the last piece of one): pull the listing back and
        // take no scrolling this frame.
        scroll = last;
    } else if (rx >= 0 && rx < columnWidth) {
        const bool click = mouse.leftFrames == 1;
        auto stepUp = [&] {
            if (scroll > 0) scroll -= 1;
            while (!palette && scroll > 0 && count(scroll) == 0) scroll -= 1;
        };
        auto stepDown = [&] {
            if (scroll < last) scroll += 1;
            while (!palette && scroll < last && count(scroll) == 0) scroll += 1;
        };
        if (ry >= 0 && ry < arrowHeight) {
            hoverZone = 1;
            if (click) stepUp();
        }
        if (ry >= downArrowTop && ry < panelHeight) {
            hoverZone = 2;
            if (click) stepDown();
        }
        if (ry >= 0 && ry < panelHeight) {
            if (mouse.wheel > 0) stepUp();
            if (mouse.wheel < 0) stepDown();
        }
    }

    hoveredEntry = -1;
    int slot = 0;
    for (int entry = scroll; entry < handEntryCount && slot < slotsShown; ++entry) {
        if (!isVisible(entry)) continue;
        const int top = slotTop + slotSize * slot;
        const int bottom = top + slotSize;  // exclusive
        if (rx >= 0 && rx < columnWidth && ry >= top && ry < bottom) {
            hoveredEntry = entry;
            return entry;
        }
        if (palette && rx >= columnWidth && rx <= buttonColumnEnd) {
            const bool press = mouse.leftFrames == 1 || mouse.leftFrames > repeatAfterFrames;
            const int half = slotSize / 2;
            if (ry >= top && ry < top + half) {
                hoverZone = 2 * slot + 3;
                if (press) addCount(entry, +1);
            } else if (ry >= top + half && ry < bottom) {
                hoverZone = 2 * slot + 4;
                if (press) addCount(entry, -1);
            }
        }
        ++slot;
    }
    return -1;
}
