// Start-up in its fixed order, the top-level loop that hands over from scene to scene, and
// shutdown. Every scene object is destroyed exactly once.

#include "app/startup.h"

#include "app/game_loop.h"
#include "app/globals.h"
#include "app/main_menu.h"
#include "app/option_file.h"

void loadInterfaceSounds() {
    soundMouseOver = platform::loadSound("data/sound/mouseover.wav", 3);
    soundChange = platform::loadSound("data/sound/change.wav", 3);
    soundDecide = platform::loadSound("data/sound/decide.wav", 3);
}

int runGame(const platform::Options& options, const std::function<void()>& afterStart) {
    // The window title, its size, resizing with a scaled picture, running while inactive and a
    // second copy beside this one are all settled inside init().
    if (!platform::init(options)) return -1;
    loadInterfaceSounds();
    loadSettings();
    if (afterStart) afterStart();

    GameLoop* scene = new MainMenu();
    while (scene) {
        if (platform::windowClosed()) {
            delete scene;
            break;
        }
        GameLoop* next = runScene(scene);
        delete scene;
        scene = next;
        if (platform::windowClosed()) {
            delete scene;
            break;
        }
    }
    platform::shutdown();
    soundMouseOver = soundChange = soundDecide = -1;
    return 0;
}
