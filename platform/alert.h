#pragma once
// A message the player sees even when the game was started from the desktop menu, where
// standard error goes nowhere: for the reasons the game cannot start at all.

#include <string>

namespace platform {

// Writes "kolvaro: <logged>" to standard error and, when a display is there, shows `shown` (the
// same reason in the player's language; `logged` when empty) in a small error window that waits
// for OK. Needs no init().
void alertStartFailure(const std::string& logged, const std::string& shown);

}  // namespace platform
