#pragma once
// Every action the side to move could make now: each Move with each promotion choice, and each
// Drop from a hand entry with a count above 0. Serves the command-line tool, the soak test, the
// check of a peer's codes and a future computer player. Leaves targetMarks as it found them.

#include <vector>

#include "match/core/action_code.h"

struct MatchBoard;

// Empty once the match is decided (running 0).
std::vector<ActionCode> legalActions(MatchBoard& board);
// True when `code` is one of legalActions(board).
bool isLegalAction(MatchBoard& board, ActionCode code);
