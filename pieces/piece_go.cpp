#include "pieces/piece_go.h"

#include "match/core/match_board.h"

void Piece_Go::onDropped(int x, int y)
{
    // The stone's own group is never examined: there is no suicide rule.
    for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
        visited.fill(0);
        if (groupEnclosed(nx, ny)) removeVisited();
    }
}

bool Piece_Go::groupEnclosed(int a, int b)
{
    if (!onBoard(a, b)) return true;
    if (visited[cellIndex(a, b)]) return true;
    const Piece* there = board->at(a, b);
    if (!there) return false;
    if (there->side == side) return there->kind() == kinds::Stone;
    visited[cellIndex(a, b)] = 1;
    // Every neighbour is walked even after a liberty was found, so `visited` ends up holding
    // the whole group; the recursion depth is bounded by the 81 cells.
    bool up = groupEnclosed(a, b - 1);
    bool down = groupEnclosed(a, b + 1);
    bool left = groupEnclosed(a - 1, b);
    bool right = groupEnclosed(a + 1, b);
    return up && down && left && right;
}

void Piece_Go::removeVisited()
{
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            if (!visited[cellIndex(x, y)]) continue;
            board->destroyAt(x, y);
            board->spawnEffect(x, y, 2);
        }
    }
}
