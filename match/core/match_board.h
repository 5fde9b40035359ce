#pragma once
// MatchBoard: the 9x9 board of a match with its pieces, the two hands, the target marks, the
// turn and the outcome, plus the view state the scene keeps on it (cursor, held piece, images,
// effect slots). The appliers here are the only code that changes a match; they are reached
// through ActionChannel::applyCode. No platform code: the outside world is reached through
// `hooks`.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "match/core/effect.h"
#include "match/core/hand_panel.h"
#include "match/core/match_hooks.h"
#include "pieces/piece.h"
#include "ui/mouse_state.h"

class ActionChannel;

// Per-cell index of (x, y).
inline int cellIndex(int x, int y) { return x * 9 + y; }
inline bool onBoard(int x, int y) { return x >= 0 && x < 9 && y >= 0 && y < 9; }

struct MatchBoard {
    // An empty board: turn 1, running, both no-king flags set, match panels at x 16 (side 1)
    // and 704 (side 0). `hooks` may be null (silent defaults).
    MatchBoard(ActionChannel* channel, MouseState* mouse, MatchHooks* hooks);

    Piece* at(int x, int y) const { return cells[cellIndex(x, y)].get(); }
    HandPanel& handOf(std::uint8_t side) { return side ? handFirst : handSecond; }
    const HandPanel& handOf(std::uint8_t side) const { return side ? handFirst : handSecond; }
    void clearTargetMarks() { targetMarks.fill(0); }
    // cursorX/cursorY from the mouse; -1 for a coordinate off the board; follows `flipped`.
    void locateCursor();

    // The four appliers; codes reach them already checked (see ActionChannel::applyCode).
    void applyMove(int newKind, int fromX, int fromY, int toX, int toY);
    void applyDrop(int kind, int x, int y);
    void applyPlace(int kind, std::uint8_t side, int x, int y);
    void applySetHandCount(int entry, int count, std::uint8_t side);
    // 0 undecided, 1 the first player has won, 2 the second; shows the victory notice.
    int checkVictory();
    // 0 nobody, 1 or 2: who has won by the kings on the board now, without any notice.
    int winnerByKings() const;
    void spawnEffect(int x, int y, int type) { hooks->spawnEffect(x, y, type); }
    // Destroys the piece on (x, y), if any; a held pointer to it is let go.
    void destroyAt(int x, int y);
    // True when the setup left a side without a king: the match is announced as undecidable
    // and never declares a winner (the scene sets kingWarningShown when it shows the warning).
    bool undecidable() const { return firstHasNoKing || secondHasNoKing; }

    std::vector<int> pieceSprites = std::vector<int>(48, -1);  // loaded by the scene
    BoardCells cells;
    HandPanel handFirst;   // side 1, x 16
    HandPanel handSecond;  // side 0, x 704
    std::array<std::uint8_t, 81> targetMarks{};
    int boardFore = -1, boardBack = -1, background = -1, effectImage1 = -1, effectImage2 = -1;
    std::array<std::unique_ptr<Effect>, 100> effects;
    std::uint8_t running = 1;
    std::uint8_t winner = 0;  // what checkVictory reported when it ended the match: 1 or 2
    std::uint8_t firstHasNoKing = 1;
    std::uint8_t secondHasNoKing = 1;
    std::uint8_t kingWarningShown = 0;
    MouseState* mouse = nullptr;
    ActionChannel* channel = nullptr;
    MatchHooks* hooks = nullptr;  // never null after construction
    std::uint8_t turn = 1;
    std::uint8_t flipped = 0;
    int cursorX = -1, cursorY = -1;
    int lastX = -1, lastY = -1;
    Piece* selected = nullptr;  // a board piece or a hand template; not owned through this
    int selectedX = -1, selectedY = -1;
};
