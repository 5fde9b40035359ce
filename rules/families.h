#pragma once
// The four families as data and small pure functions over a Position: where a piece may move,
// which kinds a move may carry, where a hand entry may be dropped, what a dropped stone
// removes and what a dropped disc turns. Nothing here changes a position (see play.h).

#include <array>
#include <cstdint>

#include "rules/cell_set.h"
#include "rules/position.h"

// The rows 0..2 for the first player, 6..8 for the second.
constexpr bool inShogiZone(Side side, int y) {
    return side == FirstSide ? y < 3 : y > 5;
}
// The promoted kind of a shogi kind, or 0 for a kind that does not promote.
constexpr int shogiPromotedKind(int kind) {
    switch (kind) {
    case kinds::ShogiPawn:
    case kinds::ShogiLance:
    case kinds::ShogiKnight:
    case kinds::ShogiSilver:
    case kinds::ShogiBishop:
    case kinds::ShogiRook: return kind + kinds::ShogiPromotionOffset;
    default: return 0;
    }
}
constexpr bool isChessKind(int kind) {
    return kind >= kinds::ChessPawn && kind <= kinds::ChessKing;
}
constexpr bool isShogiKind(int kind) {
    return kind >= kinds::ShogiPawn;
}

// The flag a piece of this kind starts with on the board: a chess pawn has not moved yet.
constexpr PieceByte freshPiece(int kind, Side side) {
    return piece_byte::make(kind, side, kind == kinds::ChessPawn);
}

// Every cell the piece on `from` may move to (empty, or holding a piece of the other side);
// empty for an empty cell, a stone or a disc.
CellSet moveTargets(const Position& pos, Square from);

// The K values a move of the piece on `from` to `to` may carry: 0 first, then the kinds a
// promotion may give (a chess pawn on its last row: rook, bishop, knight, queen; a promotable
// shogi piece ending in its zone or leaving it after a declined promotion: its promoted kind).
struct PromotionChoices {
    std::array<int, 5> kinds{};
    int count = 1;
    bool contains(int kind) const;
};
PromotionChoices promotionChoices(const Position& pos, Square from, Square to);

// What the player must be asked before a move is submitted: nothing, the shogi question
// (promote to `promoted` or not) or the chess pawn's choice of kind.
struct PromotionQuestion {
    enum Type { None, Shogi, ChessPawn } type = None;
    int promoted = 0;  // for Shogi
};
PromotionQuestion promotionQuestion(const Position& pos, Square from, Square to);

// Where the side's hand entry may be dropped (whatever its count): every empty cell; a disc,
// once the side has a disc standing, only where it turns something.
CellSet dropTargets(const Position& pos, Side side, int entry);
// The empty cells where a disc of `side` would turn at least one run.
CellSet discDropTargets(const Position& pos, Side side);

// The cells a stone of `side` standing on `at` encloses, in the order they are removed: the
// neighbour groups left, right, up, down; each group's cells by row, then column.
struct CellList {
    std::array<Square, 81> cells{};
    int count = 0;
    void add(Square s) { cells[static_cast<std::size_t>(count++)] = s; }
};
void stoneRemovals(const Position& pos, Side side, Square at, CellList& out);
// The cells a disc of `side` standing on `at` turns, in the order they turn: direction by
// direction, each run from its far end back towards the disc.
void discTurns(const Position& pos, Side side, Square at, CellList& out);
