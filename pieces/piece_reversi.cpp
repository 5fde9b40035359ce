/*
 * Reversi disc placement: markDropTargets fills the board's target marks using anyLineTurns, and
 * onDropped turns runs of the other side. Both rest on the recursive scanLine, which changes
 * pieces only when perform is set.
 */
#include "pieces/piece_reversi.h"

#include "match/core/match_board.h"

namespace {
// Marking needs only whether any direction turns, so this order matters only for when it stops
// early; turning visits every direction.
constexpr std::pair<int, int> markOrder[8] = {{1, 1},  {0, 1},  {-1, 1}, {1, 0},
                                              {1, -1}, {0, -1}, {-1, 0}, {-1, -1}};
constexpr std::pair<int, int> turnOrder[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                              {0, 1},   {1, -1}, {1, 0},  {1, 1}};
}  // namespace

bool Piece_Reversi::scanLine(int x, int y, int dx, int dy, bool perform)
{
    int nx = x + dx, ny = y + dy;
    if (!onBoard(nx, ny)) return false;
    Piece* there = board->at(nx, ny);
    if (!there) return false;
    if (there->side == side) {
        // Right next to the drop cell (still empty while the targets are marked) an own disc
        // closes nothing: a run needs at least one piece of the other side.
        return there->kind() == kinds::Disc && onBoard(x, y) && board->at(x, y) != nullptr;
    }
    // The recursion reaches the closing disc first, so pieces turn from the far end back. For a
    // drop at (0,0) with the other side at (1,1) and an own disc at (2,2), (1,1) turns.
    bool closed = scanLine(nx, ny, dx, dy, perform);
    if (closed && perform) {
        there->side = side;
        board->spawnEffect(nx, ny, 2);
    }
    return closed;
}

bool Piece_Reversi::anyLineTurns(int x, int y)
{
    for (auto [dx, dy] : markOrder)
        if (scanLine(x, y, dx, dy, false)) return true;
    return false;
}

void Piece_Reversi::markDropTargets()
{
    bool ownDisc = false;
    for (int i = 0; i < 81; ++i) {
        const Piece* p = board->cells[i].get();
        board->targetMarks[i] = p ? 0 : 1;
        if (p && p->side == side && p->kind() == kinds::Disc) ownDisc = true;
    }
    // Until its owner has a disc on the board, every empty cell stays marked.
    if (!ownDisc) return;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            board->targetMarks[cellIndex(x, y)] = !board->at(x, y) && anyLineTurns(x, y);
}

void Piece_Reversi::onDropped(int x, int y)
{
    for (auto [dx, dy] : turnOrder) scanLine(x, y, dx, dy, true);
}
