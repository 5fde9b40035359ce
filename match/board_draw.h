#pragma once
// drawBoard: one frame of the match picture, in a fixed order: background, board, both hand
// panels, cursor / last-move / hint / target boxes, the pieces with their shadows, the board's
// overlay and the running effects. The piece held by the mouse is
// drawn apart (drawHeldPiece), last of all, so that it stays over the buttons and the bar.

struct MatchBoard;

// Screen top-left corner of board cell (x, y) in the board's view (turned when flipped).
int cellScreenX(const MatchBoard& board, int x, int y);
int cellScreenY(const MatchBoard& board, int x, int y);

// Draws the match; changes nothing.
void drawBoard(const MatchBoard& board);

// The piece held by the mouse, at the cursor, when one is held.
void drawHeldPiece(const MatchBoard& board);

// The warning the match scene shows once for a formation that cannot be decided.
extern const char* const kingWarningText;

// Whether the description bar must go to the head of the screen: the cursor (the mouse's or the
// keyboard's) is on the board's bottom row, which the bar at the foot would cover.
bool barGoesUp(const MatchBoard& board);
