#pragma once
// The player's side of a match: each frame the cursor is mapped to a cell, the piece under it
// previews its targets, a click holds an own piece or an entry of the mover's hand panel, and
// a click on a marked cell submits a Move or Drop through the board's ActionChannel. The board
// is never changed here directly: local and received actions take the same road.

struct MatchBoard;

// One frame of input, called by the scene right after its mouse refresh: cursor, hover preview
// or held-piece reaction, both hand panels, holding a hand piece, the peer's poll while the
// peer is to move, and one step of every running effect.
void updateBoard(MatchBoard& board);

// The reaction to a left or right click while a piece is held; (x, y) is the cursor cell, -1
// for off the board. Lets go on the held piece's own cell, off the board or on a right click;
// ignores unmarked cells; otherwise submits the move (asking about a promotion first) or drop.
void actOnTarget(MatchBoard& board, int x, int y);
