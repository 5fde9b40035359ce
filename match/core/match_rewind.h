#pragma once
// How far a takeback sets a match back. The Match then makes its position afresh from the
// record's setup and the actions kept, never by undoing actions on the current one, so every
// flag, hand and count is exactly what those actions made.

#include <cstddef>
#include <optional>

#include "records/record.h"

// How many of the record's actions a takeback keeps: at one PC (computerSide -1) all but the
// last; against the computer as many as bring back the latest earlier position in which the
// player (the side the computer does not play) is to move. Nothing when there is nothing to take
// back (no action, or against the computer no earlier turn of the player's).
std::optional<std::size_t> takebackTarget(const GameRecord& record, int computerSide);
