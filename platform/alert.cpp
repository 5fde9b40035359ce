// The start-up failure message: standard error, and SDL's message box when it can open one.

#include "platform/alert.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>

namespace platform {

void alertStartFailure(const std::string& logged, const std::string& shown) {
    std::cerr << "kolvaro: " << logged << "\n";
    // Without a display (or under the dummy driver of the tests) only standard error is used.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "dummy") return;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return;
    const std::string& text = shown.empty() ? logged : shown;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "kolvaro", text.c_str(), nullptr);
}

}  // namespace platform
