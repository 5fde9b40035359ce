#pragma once
// The player's side of a match: each frame the cursor (the mouse's, or the keyboard's while it
// leads) is mapped to a cell, the piece under it previews its targets, a click or Enter holds an
// own piece or an entry of the mover's hand panel, and a click or Enter on a marked cell submits
// a Move or Drop through the board's Match. The board is never changed here directly: local and
// received actions take the same road.

struct MatchBoard;

// How many frames a cell the held piece cannot reach is flashed after it was chosen.
constexpr int refusedFlashFrames = 24;

// One frame of input, called by the scene right after its mouse refresh: the keyboard's cursor
// or the mouse's cell, hover preview or held-piece reaction, both hand panels, holding a hand
// piece, and the peer's poll while the peer is to move. The scene then drains the match's
// events and steps the effects. Enter and Space act on the keyboard's cursor as
// a click does, Escape lets go as a right click does.
void updateBoard(MatchBoard& board);

// The reaction to a click (or Enter) while a piece is held; (x, y) is the cursor cell, -1 for
// off the board. Lets go on the held piece's own cell, off the board or when `letGo` (a right
// click, Escape); flashes an unmarked cell and keeps the piece; otherwise submits the move
// (asking about a promotion first) or drop.
void actOnTarget(MatchBoard& board, int x, int y, bool letGo = false);
