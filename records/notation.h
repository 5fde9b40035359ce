#pragma once
// The readable notation of an action, as game records print it beside each code. Cells are
// named from the first player's side: files a..i from the left, ranks 1..9 from the first
// player's back row (the bottom row of the unflipped view), so x 0, y 8 is a1 and x 8, y 0 is
// i9. Kinds are the tokens of the formation text form, always in upper case (the side is the
// one to move): GO RV, CP CR CB CN CQ CK, SP SL SN SS SG SB SR SK, +SP +SL +SN +SS +SB +SR.
//
//   SPc3-c4         a move: kind, from, '-', to
//   CNb1xc3(SP)     a capture: 'x' instead of '-', the captured kind in parentheses
//   SPc7-c8+        a shogi promotion; SPc7-c8= a promotion the mover could make and declined
//   CPe8-e9=CQ      a chess pawn promoted to the kind after '='
//   SP*e5           a drop: kind, '*', cell
//   GO*e5(x3)       a stone whose drop enclosed and removed three pieces
//   RV*d3(t4)       a disc whose drop turned four pieces
//
// A notation is one word: no spaces, never starting with a digit.

#include <string>

#include "rules/action_code.h"
#include "rules/position.h"

// The name of a cell, "a1".."i9".
std::string cellName(Square s);
// The upper-case token of a kind ("CP", "+SP"), or "?" for a kind no piece has.
std::string kindToken(int kind);
// The notation of `code` played on `before`. The code is assumed to be a legal action there
// (checkPlayCode passed); anything else gives "?".
std::string actionNotation(const Position& before, ActionCode code);
