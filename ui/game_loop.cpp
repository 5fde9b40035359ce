// The per-frame mouse refresh shared by scenes and dialogs.

#include "ui/game_loop.h"

#include "platform/platform.h"
#include "ui/mouse_state.h"

std::string GameLoop::chooseFormation(TimeControl* timeControl) {
    if (!host) return std::string();
    std::string path;
    RouteRequest select{Route::BoardSelect};
    select.chosenPath = &path;
    select.chosenTimeControl = timeControl;
    host->push(select);
    if (platform::windowClosed()) path.clear();
    return path;
}

void updateMouse(MouseState& mouse) {
    platform::mousePosition(mouse.x, mouse.y);
    mouse.wheel = platform::takeWheel();
    if (mouse.warmUp < 10) {
        // The press that opened this scene or dialog must not count as a click inside it.
        ++mouse.warmUp;
        platform::requestFrame();
        return;
    }
    int buttons = platform::mouseButtons();
    mouse.leftFrames = (buttons & platform::MouseLeft) ? mouse.leftFrames + 1 : 0;
    mouse.rightFrames = (buttons & platform::MouseRight) ? mouse.rightFrames + 1 : 0;
}
