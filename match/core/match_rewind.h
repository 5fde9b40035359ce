#pragma once
// Setting a match back to an earlier point of its record: a takeback, and a match continued from
// a record. The position is made afresh from the record's setup and actions, never by undoing
// actions on the current one, so every flag, hand and count is exactly what those actions made.

#include <cstddef>
#include <optional>

#include "match/core/match_board.h"
#include "records/record.h"

// How many of the record's actions a takeback keeps: at one PC (computerSide -1) all but the
// last; against the computer as many as bring back the latest earlier position in which the
// player (the side the computer does not play) is to move. Nothing when there is nothing to take
// back (no action, or against the computer no earlier turn of the player's).
std::optional<std::size_t> takebackTarget(const GameRecord& record, int computerSide);

// Sets the match to the record's setup and its first `count` actions: the board's position, its
// channel's history ring, the last action's cell and the count of actions; the held piece, the
// target marks, the hint and the running effects are cleared. False, and nothing changed, when
// the record does not replay that far.
bool rewindMatch(MatchBoard& board, const GameRecord& record, std::size_t count);
