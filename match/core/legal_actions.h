#pragma once
// Every action the side to move could make now: each Move with each promotion choice, and each
// Drop from a hand entry with a count above 0. Serves the command-line tool, the soak test, the
// check of a peer's codes and a future computer player. Leaves targetMarks as it found them.

#include <optional>
#include <vector>

#include "match/core/action_code.h"
#include "rules/actions.h"

struct MatchBoard;

// Empty once the match is decided (running 0).
std::vector<ActionCode> legalActions(MatchBoard& board);
// True when `code` is one of legalActions(board).
bool isLegalAction(MatchBoard& board, ActionCode code);

// The structural check of any code against the board as it stands: what applyCode refuses
// (negative, unknown type digit, a digit 9 naming a cell, a Move from an empty cell or onto its
// own cell, an unknown kind in a Move with K != 0 or in a Drop, a Drop on an occupied cell, a
// hand entry outside 0..15). A Place with an unknown kind passes: it empties its cell.
std::optional<CodeError> checkCodeStructure(const MatchBoard& board, ActionCode code);
// A peer's (or a script's) code during play: NotPlay unless a Move or Drop, MatchDecided once
// running is 0, the structural errors, then NotLegal unless isLegalAction.
std::optional<CodeError> checkPlayCode(MatchBoard& board, ActionCode code);
