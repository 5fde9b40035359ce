// The keyboard as the game sees it: SDL's keys turned into the Key bits of keysPressed(), with
// repeats and a text field's own keys left out.

#include "platform/platform_state.h"

namespace platform::detail {

namespace {

KeySet keyBit(SDL_Keycode key) {
    switch (key) {
    case SDLK_LEFT: return KeyLeft;
    case SDLK_RIGHT: return KeyRight;
    case SDLK_UP: return KeyUp;
    case SDLK_DOWN: return KeyDown;
    case SDLK_HOME: return KeyHome;
    case SDLK_END: return KeyEnd;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyEnter;
    case SDLK_ESCAPE: return KeyEscape;
    case SDLK_SPACE: return KeySpace;
    case SDLK_TAB: return KeyTab;
    default:
        if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9))
            return letterKey(static_cast<char>(key));
        return 0;
    }
}

}  // namespace

KeySet keysBesideTextField(KeySet keys) {
    // A field types neither the step keys nor Tab, so those still reach the buttons around it.
    return textFieldActive() ? keys & (stepKeys | KeyTab) : keys;
}

void keyDown(const SDL_Event& e) {
    State& s = state();
    const KeySet bit = keyBit(e.key.keysym.sym);
    // A key that acts (Enter on a dialog that opened under a held Enter) must not repeat, and a
    // shortcut of the desktop (Ctrl, Alt, the logo key) is not a button's key.
    const bool modified = e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI);
    if ((bit & stepKeys) || (!modified && !e.key.repeat)) s.keysPressed |= bit;
    s.keysPressed = keysBesideTextField(s.keysPressed);
}

}  // namespace platform::detail
