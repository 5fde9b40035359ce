#pragma once
// The words a match's end is told in, in the player's language: the notices the scene shows as
// it drains the match's events, and how the match was decided for the description bar.

#include <string>

#include "match/core/match_event.h"
#include "rules/position.h"

// The notice of a match that ended in a standstill: which side has no legal action, and that
// the match is drawn. Assumes pos.standsStill().
std::string standstillNotice(const Position& pos);
// The notice of a decided match: the winner, and for a match decided off the board (on time,
// by resignation) how.
std::string decidedNotice(Side winner, DecidedBy how);
// The notice of `side`'s flag falling in a match that cannot be decided: a draw.
std::string timeDrawNotice(Side side);
// How the match was decided, as the description bar says it after the end: "後攻の王が取ら
// れました" and the like.
std::string decidedHowText(Side winner, DecidedBy how);
