// Start-up in its fixed order, the top-level loop that hands over from scene to scene, and
// shutdown. The scene host owns every scene and destroys each exactly once.

#include "app/startup.h"

#include "app/option_file.h"
#include "app/scene_host.h"
#include "app/scene_routes.h"
#include "net/online_mode.h"

int runGame(const platform::Options& options, const std::function<void()>& afterStart) {
    // The window title, its size, resizing with a scaled picture, running while inactive and a
    // second copy beside this one are all settled inside init().
    if (!platform::init(options)) return -1;
    // The language is the process's; a run leaves it as it found it (tests run several games).
    const platform::Language languageBefore = platform::language();
    {
        // Owned here for the whole run and handed to the scenes that need them.
        const InterfaceSounds sounds = loadInterfaceSounds();
        Settings settings;
        loadSettings(settings, sounds);
        platform::setLanguage(startLanguage(settings));
        // What the online lobby remembers from one visit to the next.
        const auto lobby = std::make_shared<LobbyMemory>();
        if (afterStart) afterStart();

        SceneHost host([&](const RouteRequest& request) {
            return makeScene(request, settings, sounds, lobby);
        });
        host.run(RouteRequest{Route::Title});
    }
    platform::shutdown();
    platform::setLanguage(languageBefore);
    return 0;
}
