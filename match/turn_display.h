#pragma once
// Whose turn it is, shown in a match in both views: a frame around the hand panel of the side to
// move, and a line for the description bar.

struct MatchBoard;

#include <string>

// "先攻の番です — 12手目" / "後攻の番です — 12手目" while the match runs (the number is the coming
// action's); with `online`, whether it is this PC's turn too. After the end, who won (or that the
// match was drawn by a standstill) and in how many actions. Empty before the setup has ended.
std::string whoseTurnText(const MatchBoard& board, bool online);
// The frame around the hand panel of the side to move, while the match runs.
void drawTurnFrame(const MatchBoard& board);

// The frame's colour.
inline constexpr int turnFrameRed = 255, turnFrameGreen = 208, turnFrameBlue = 0;
