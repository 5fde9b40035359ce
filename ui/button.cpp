// Buttons: hover, click and their sounds, and drawing as a tinted picture or a captioned box.

#include "ui/button.h"

#include "platform/platform.h"
#include "ui/interface_sounds.h"
#include "ui/mouse_state.h"

namespace {

// Upper bound of the hover counter; with the tint of 8 per frame in drawButton the red channel
// peaks at 30 × 8 = 240.
constexpr int kMaxHover = 30;
// Descriptions are one line in the bar; a longer text is cut at a character boundary.
constexpr std::size_t kDescriptionBytes = 255;

// Returns the text unchanged when it fits. Otherwise it steps back from byte `limit` while that
// byte is a UTF-8 continuation byte (10xxxxxx), so the cut falls on the start of a character. For
// example, with a three-byte character at bytes 253..255, bytes 255 and 254 are skipped and 253
// bytes are kept. Indexing text[limit] is in range because size exceeds limit here.
std::string boundedText(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

// A button of either kind at rest on its rectangle.
Button placedButton(MouseState* mouse, int x, int y, int width, int height) {
    Button b;
    b.mouse = mouse;
    b.x = x;
    b.y = y;
    b.width = width;
    b.height = height;
    return b;
}

}  // namespace

// Setting `picture` selects the tinted-image branch of drawButton.
Button makePictureButton(MouseState* mouse, int x, int y, int width, int height, int image) {
    Button b = placedButton(mouse, x, y, width, height);
    b.picture = true;
    b.image = image;
    return b;
}

Button makeBoxButton(MouseState* mouse, int x, int y, int width, int height,
                     const std::string& caption) {
    Button b = placedButton(mouse, x, y, width, height);
    b.caption = caption;
    return b;
}

// Setting showDescription also stops drawButton from drawing the key beside the caption or on a
// cap. The key then appears in the bar through shownDescription instead.
void setDescription(Button& button, const std::string& text) {
    button.description = boundedText(text, kDescriptionBytes);
    button.showDescription = true;
}

void setKey(Button& button, std::uint64_t key, const std::string& name) {
    button.key = key;
    button.keyName = name;
}

// With description "Undo" and key name "U" this gives "Undo (U)".
std::string shownDescription(const Button& button) {
    if (button.keyName.empty()) return button.description;
    return button.description + " (" + button.keyName + ")";
}

// The inequalities are strict. For x = 10 and width = 20, cursor columns 11..29 count as inside,
// and 10 and 30 do not. A null mouse is never over.
bool isOver(const Button& button) {
    if (!button.mouse) return false;
    int cx = button.mouse->x, cy = button.mouse->y;
    return button.x < cx && cx < button.x + button.width && button.y < cy &&
           cy < button.y + button.height;
}

void updateButton(Button& button) {
    // The key test comes first and returns early, so that frame leaves hover untouched. It needs
    // no cursor position. Any bit of a combined key mask clicks.
    if (button.enabled && button.key != 0 && (platform::keysPressed() & button.key)) {
        button.clicked = true;
        // The mouse may be null on this path. Below, isOver has already proved it non-null.
        const InterfaceSounds* sounds = button.mouse ? button.mouse->sounds : nullptr;
        if (sounds) platform::playSound(sounds->decide);
        return;
    }
    if (button.enabled && isOver(button)) {
        const InterfaceSounds* sounds = button.mouse->sounds;
        if (button.hover == 1 && sounds) platform::playSound(sounds->mouseOver);
        // A click is only the first frame of a press, so holding the button does not repeat the
        // click. A press begun outside and dragged in never clicks.
        if (button.mouse->leftFrames == 1) {
            button.clicked = true;
            if (sounds) platform::playSound(sounds->decide);
        } else {
            button.clicked = false;
        }
        // Another frame is requested each step until hover reaches 30, so the fade keeps running
        // without input.
        if (button.hover < kMaxHover) {
            // The glow fades in frame by frame.
            ++button.hover;
            platform::requestFrame();
        }
    } else {
        button.clicked = false;
        // Resetting to 0 makes the next entry replay both the fade and the mouse-over sound.
        button.hover = 0;
    }
}

void drawButton(const Button& button) {
    // A disabled button begins under alpha blend 128, and the blend is set back to none at the
    // end.
    if (!button.enabled) platform::setBlend(platform::Blend::Alpha, 128);
    if (button.picture) {
        // Multiplier (hover × 8, 0, 0): black at hover 0, (120, 0, 0) at hover 15.
        platform::setDrawBright(button.hover * 8, 0, 0);
        platform::drawImage(button.x, button.y, button.image, true);
        // Restores the neutral multiplier so the drawing that follows is not tinted.
        platform::setDrawBright(255, 255, 255);
        if (!button.showDescription && !button.keyName.empty()) {
            // A picture button without a description shows its key on a cap in its corner.
            const int w = platform::textWidth(button.keyName) + 8;
            const int right = button.x + button.width - 2, top = button.y + 2;
            platform::drawBox(right - w, top, right, top + 20, {40, 40, 40}, true);
            platform::drawBox(right - w, top, right, top + 20, {255, 255, 255}, false);
            platform::drawText(right - w + 4, top + 2, button.keyName, {255, 255, 255});
        }
    } else {
        int x2 = button.x + button.width, y2 = button.y + button.height;
        platform::setBlend(platform::Blend::Alpha, 128);
        platform::drawBox(button.x, button.y, x2, y2, {0, 0, 0}, true);
        platform::setBlend(platform::Blend::None);
        // The grey highlight follows the cursor through isOver, not the hover counter.
        if (isOver(button)) platform::drawBox(button.x, button.y, x2, y2, {128, 128, 128}, true);
        platform::drawBox(button.x, button.y, x2, y2, {255, 255, 255}, false);
        platform::drawText(button.x + 4, button.y + 4, button.caption, {255, 255, 255});
        if (!button.showDescription && !button.keyName.empty()) {
            // The key at the box's right end, quieter than the caption.
            const std::string key = "(" + button.keyName + ")";
            // Right-aligned 4 px in from the box's right edge.
            platform::drawText(x2 - 4 - platform::textWidth(key), button.y + 4, key,
                               {190, 190, 190});
        }
    }
    // The bar appears from the first hovered frame, because hover is already 1 by then.
    if (button.showDescription && button.hover > 0) drawDescriptionBar(shownDescription(button));
    if (!button.enabled) platform::setBlend(platform::Blend::None);
}

// The bar spans x 120..680 and is 24 px tall. Its top is at 8 or 568, so the foot bar ends at 592.
void drawDescriptionBar(const std::string& text, bool atTop) {
    const int top = atTop ? 8 : 568;
    platform::setBlend(platform::Blend::Alpha, 128);
    platform::drawBox(120, top, 680, top + 24, {0, 0, 0}, true);
    platform::setBlend(platform::Blend::None);
    platform::drawText(124, top + 4, text, {255, 255, 255});
}
