#pragma once
// A message the player sees even when the game was started from the desktop menu, where
// standard error goes nowhere: for the reasons the game cannot start at all.

#include <string>

namespace platform {

// Writes "kolvaro: <text>" to standard error and, when a display is there, shows it in a small
// error window that waits for OK. Needs no init().
void alertStartFailure(const std::string& text);

}  // namespace platform
