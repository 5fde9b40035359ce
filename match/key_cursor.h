#pragma once
// The keyboard's side of the match: the arrow keys move a cursor over the board and both hand
// panels in the view's own directions (so the turned view moves as it looks), Tab jumps between
// the board and the mover's panel, and the cursor names the cell or hand entry that Enter or
// Space acts on. The mouse and the keyboard take turns: the first key hands the lead to the
// cursor, a moved or pressed mouse takes it back.

#include <cstdint>

struct MatchBoard;
struct HandPanel;

// One frame of the cursor: takes the lead from a moved mouse or gives it to a pressed key, then
// moves by the step keys and Tab among `keys` (platform::Key bits). Returns whether the keyboard
// leads this frame.
bool followKeys(MatchBoard& board, std::uint64_t keys);

// The board cell under the keyboard's cursor in board coordinates, false when it rests on a
// panel.
bool keyCursorCell(const MatchBoard& board, int& x, int& y);
// The panel the cursor rests on, or null on the board.
const HandPanel* keyCursorPanel(const MatchBoard& board);

// Where the cursor is drawn: its box on the screen (x1, y1)-(x2, y2), right and bottom
// exclusive; false when there is nothing to draw (the mouse leads).
bool keyCursorBox(const MatchBoard& board, int& x1, int& y1, int& x2, int& y2);
