#pragma once
// SceneHost: owns the running scenes and runs their frames. The scene at the bottom is the one
// the program shows; a pushed scene runs nested above the one that pushed it (the board
// selection over the menu or the lobby) while that one waits inside its update. Scenes ask for
// routes; the host makes the destination through its factory, which in the game is makeScene(),
// the only place that names the concrete scenes.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "ui/game_loop.h"

class SceneHost : public SceneRoutes {
public:
    // Makes the scene of a route; null when there is none to make (then the request ends the
    // asking scene, as Back does).
    using Factory = std::function<std::unique_ptr<GameLoop>(const RouteRequest&)>;

    explicit SceneHost(Factory factory);
    ~SceneHost() override;

    // Runs from the scene of `first` until the last scene has ended or the window is closed; every
    // scene is destroyed before it returns.
    void run(const RouteRequest& first);
    void push(const RouteRequest& request) override;

    // Scenes running now, nested ones included.
    std::size_t depth() const { return stack_.size(); }

private:
    // Runs frames of the scene at `level` (and whatever replaces it there) until it ends, the
    // window is closed, or the title is asked for from a nested level; then removes it.
    void runLevel(std::size_t level);
    bool place(std::size_t level, const RouteRequest& request);

    Factory factory_;
    std::vector<std::unique_ptr<GameLoop>> stack_;
    bool titleAsked_ = false;  // a nested scene asked for the title: unwind to the bottom
};
