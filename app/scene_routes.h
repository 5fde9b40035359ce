#pragma once
// The game's routes: which scene each route request makes. The only code that names the
// concrete scenes the host routes between.

#include <memory>

#include "ui/game_loop.h"

// The scene for `request`; null for Back. A match over a connection whose setup did not arrive
// in full (the link has told the player why) gives a fresh online lobby instead.
std::unique_ptr<GameLoop> makeScene(const RouteRequest& request);
