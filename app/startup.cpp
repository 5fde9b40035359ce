// Start-up in its fixed order, the top-level loop that hands over from scene to scene, and
// shutdown. The scene host owns every scene and destroys each exactly once.

#include "app/startup.h"

#include "app/globals.h"
#include "app/option_file.h"
#include "app/scene_host.h"
#include "app/scene_routes.h"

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

    {
        SceneHost host(makeScene);
        host.run(RouteRequest{Route::Title});
    }
    platform::shutdown();
    soundMouseOver = soundChange = soundDecide = -1;
    return 0;
}
