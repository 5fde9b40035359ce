/*
 * Chess moves and promotion work together here. markMoveTargets marks destinations through
 * markStep, onMoved clears the first-move flag, and kindAfterMove or promotionChoices decide what
 * a pawn on its last row becomes.
 */
#include "pieces/piece_chess.h"

#include "match/core/match_board.h"

int Piece_Chess::spriteIndex(bool flipped) const { return spriteIndexFor(kind(), side, flipped); }

// Marks steps k = 1, 2, 3… along (dx, dy) and stops at the first step markStep refuses.
void Piece_Chess::slide(int x, int y, int dx, int dy)
{
    for (int k = 1; markStep(*this, x, y, k * dx, k * dy); ++k) {
    }
}

void Piece_Chess::markMoveTargets(int x, int y)
{
    switch (subKind) {
    case 2: {  // pawn: forward onto empty cells only, captures diagonally only
        // Board lookups here use absolute cells, so dir and tx turn the mover-relative offsets
        // given to markStep into real cells; forward is -1 in those offsets.
        int dir = side ? -1 : 1;
        int fy = y + dir;
        if (onBoard(x, fy) && !board->at(x, fy)) {
            markStep(*this, x, y, 0, -1);
            int dy2 = y + 2 * dir;
            // The double step needs both cells empty and applies only while unmoved is 1.
            if (unmoved && onBoard(x, dy2) && !board->at(x, dy2)) markStep(*this, x, y, 0, -2);
        }
        for (int dx : {-1, 1}) {
            int tx = side ? x + dx : x - dx;
            if (!onBoard(tx, fy)) continue;
            const Piece* there = board->at(tx, fy);
            if (there && there->side != side) markStep(*this, x, y, dx, -1);
        }
        break;
    }
    case 3:
        slide(x, y, 0, -1), slide(x, y, -1, 0), slide(x, y, 1, 0), slide(x, y, 0, 1);
        break;
    case 4:
        slide(x, y, -1, -1), slide(x, y, 1, 1), slide(x, y, 1, -1), slide(x, y, -1, 1);
        break;
    case 5:
        for (auto [dx, dy] : {std::pair{1, -2}, {-1, -2}, {1, 2}, {-1, 2}, {2, -1}, {2, 1},
                              {-2, -1}, {-2, 1}})
            markStep(*this, x, y, dx, dy);
        break;
    case 6:
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx || dy) slide(x, y, dx, dy);
        break;
    case 7:
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx || dy) markStep(*this, x, y, dx, dy);
        break;
    default:
        break;
    }
}

// Clearing the flag ends the pawn's double step for good.
void Piece_Chess::onMoved(int, int, const Piece*) { unmoved = 0; }

int Piece_Chess::kindAfterMove(int, int y)
{
    if (subKind != 2 || !reachesLastRow(y)) return 0;
    // Without a board the silent hooks answer.
    MatchHooks& hooks = board ? *board->hooks : silentHooks();
    switch (hooks.askPromotion()) {
    case 1: return kinds::ChessKnight;
    case 2: return kinds::ChessBishop;
    case 3: return kinds::ChessRook;
    case 4: return kinds::ChessQueen;
    default: return 0;  // keep the pawn, or the window was closed
    }
}

std::vector<int> Piece_Chess::promotionChoices(int, int y) const
{
    // 0 keeps the current kind; a side-0 pawn arriving on row 8 may stay a pawn or take any of
    // four kinds.
    if (subKind != 2 || !reachesLastRow(y)) return {0};
    return {0, kinds::ChessRook, kinds::ChessBishop, kinds::ChessKnight, kinds::ChessQueen};
}
