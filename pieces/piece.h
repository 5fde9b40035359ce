#pragma once
// Piece: every piece on the board and every template piece of a hand panel. The match never
// asks which game a piece belongs to; it calls these operations. Rules of the four games live
// in Piece_Chess, Piece_Shogi, Piece_Go and Piece_Reversi.
//
// Cells are (x, y), 0..8, from the top-left of the unflipped view; per-cell arrays are indexed
// x*9 + y. The first player (side 1) advances towards row 0, the second (side 0) towards row 8.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "pieces/piece_kind.h"

struct MatchBoard;

class Piece {
public:
    virtual ~Piece() = default;

    // Writes all 81 targetMarks of `board`: 1 where this piece may be dropped from a hand.
    // Base: every empty cell.
    virtual void markDropTargets();
    // The cell of the piece sheet that shows this piece in a view that is flipped or not.
    virtual int spriteIndex(bool flipped) const = 0;
    // Sets targetMarks to 1 on every cell this piece (standing on x, y) may move to; never
    // clears a mark. Base: nothing (stones and discs never move).
    virtual void markMoveTargets(int x, int y);
    virtual int kind() const = 0;
    // Right after the piece was dropped on (x, y): go stones capture, reversi discs turn.
    virtual void onDropped(int x, int y) = 0;
    // Right after the piece arrived on (x, y); `taken` is what stood there before (or null),
    // only read here. Shogi pieces credit it to their side's hand; chess pieces note the move.
    virtual void onMoved(int x, int y, const Piece* taken) = 0;
    // Asked before a move to (x, y) is encoded: 0 keeps the piece, any other value is the kind
    // that replaces it on arrival. May ask the player through the board's hooks.
    virtual int kindAfterMove(int x, int y);
    // Every K a move of this piece to (x, y) may carry without asking anybody: always 0 first,
    // then the kinds a promotion question could yield there. Used to check a peer's moves and to
    // enumerate legal actions.
    virtual std::vector<int> promotionChoices(int x, int y) const;

    MatchBoard* board = nullptr;  // null for editor pieces and hand templates until picked
    std::uint8_t side = 1;        // 1 first player, 0 second player
};

// A new piece of a known kind for a side, bound to `board` (may be null); null for any other
// kind code.
std::unique_ptr<Piece> createPiece(int kind, std::uint8_t side, MatchBoard* board);

// One step (dx, dy), written as the first player sees it, from (x, y): marks an empty target
// or one holding a piece of the other side; returns true only when the target was empty (a
// slide goes on). Off the board: marks nothing, returns false.
bool markStep(const Piece& piece, int x, int y, int dx, int dy);

// The 81 cells of a board (match or editor), index x*9 + y; empty cells are null.
using BoardCells = std::array<std::unique_ptr<Piece>, 81>;
