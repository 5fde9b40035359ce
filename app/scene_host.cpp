// The scene stack and the frame loop that runs its scenes.

#include "app/scene_host.h"

#include "platform/platform.h"

SceneHost::SceneHost(Factory factory) : factory_(std::move(factory)) {}

SceneHost::~SceneHost() = default;

void SceneHost::run(const RouteRequest& first) {
    titleAsked_ = false;
    if (platform::windowClosed() || !place(0, first)) return;
    runLevel(0);
    stack_.clear();
}

void SceneHost::push(const RouteRequest& request) {
    const std::size_t level = stack_.size();
    if (platform::windowClosed() || !place(level, request)) return;
    runLevel(level);
}

bool SceneHost::place(std::size_t level, const RouteRequest& request) {
    std::unique_ptr<GameLoop> scene = factory_ ? factory_(request) : nullptr;
    // The new scene is made while the one it replaces still lives, so the old one's pictures are
    // freed only after the new one has loaded its own.
    stack_.resize(level);
    if (!scene) return false;
    scene->host = this;
    stack_.push_back(std::move(scene));
    return true;
}

void SceneHost::runLevel(std::size_t level) {
    while (stack_.size() > level) {
        if (!platform::processMessages()) break;
        GameLoop& scene = *stack_[level];
        scene.update();
        if (titleAsked_) {
            // A scene nested above this one asked for the title while this one waited.
            if (level > 0) break;
            titleAsked_ = false;
            if (!place(0, RouteRequest{Route::Title})) break;
            continue;
        }
        if (!scene.finished) {
            scene.draw();
            platform::present();
            continue;
        }
        const RouteRequest request = scene.request;
        if (request.route == Route::Back) break;
        if (request.route == Route::Title && level > 0) {
            titleAsked_ = true;
            break;
        }
        if (!place(level, request)) break;
    }
    // Scenes end only here, after their update has returned.
    stack_.resize(level);
}
