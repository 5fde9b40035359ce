#pragma once
// The game's routes: which scene each route request makes. The only code that names the
// concrete scenes the host routes between.

#include <memory>

#include "ui/game_loop.h"
#include "ui/interface_sounds.h"
#include "ui/settings.h"

struct LobbyMemory;

// The scene for `request`; null for Back. A match over a connection whose setup does not arrive
// in full goes back to an online lobby by itself (with the request's lobby address when no
// memory is shared). Every scene gets
// the program's settings (only the options scene may change them) and its interface sounds, both
// of which outlive it.
// `lobby`, when given, is the online lobby's memory for the whole run (the last address that
// passed the check), which every lobby made here shares; without it each lobby starts afresh.
std::unique_ptr<GameLoop> makeScene(const RouteRequest& request, Settings& settings,
                                    const InterfaceSounds& sounds,
                                    const std::shared_ptr<LobbyMemory>& lobby = nullptr);
