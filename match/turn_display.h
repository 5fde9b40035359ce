#pragma once
// Whose turn it is, shown in a match in both views: a frame around the hand panel of the side to
// move, and a line for the description bar.

struct MatchBoard;

#include <string>

// "先攻の番です — 12手目" / "後攻の番です — 12手目" while the match runs (the number is the coming
// action's), and by the seat of the side to move: online whether it is this PC's turn or the
// other PC's, against the computer when it is the computer's. After the end, who won (or that
// the match was drawn) and in how many actions, then `how` it was decided when not empty.
// Empty before the setup has ended.
std::string whoseTurnText(const MatchBoard& board, const std::string& how = {});
// The frame around the hand panel of the side to move, while the match runs.
void drawTurnFrame(const MatchBoard& board);

// The frame's colour.
inline constexpr int turnFrameRed = 255, turnFrameGreen = 208, turnFrameBlue = 0;
