#pragma once
// The whole program after the entry point: start-up, the top-level scene loop and shutdown.
// The game and the scripted test runner both call this.

#include <functional>

#include "platform/platform.h"

// Returns 0 after a normal end (the exit button or a closed window), -1 when the platform cannot
// start. `afterStart`, when given, runs once the platform, sounds and settings are ready and
// before the first scene is made (the scripted runner seeds and queues input there).
int runGame(const platform::Options& options, const std::function<void()>& afterStart = {});
