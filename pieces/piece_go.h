#pragma once
// Piece_Go: the go stone (kind 100). It never moves; when dropped it removes every
// orthogonally connected group of the other side's pieces (of any game) next to it that has no
// liberty left. Only the edge and the dropping side's own stones enclose: an empty cell or an
// own piece of another game is a liberty.

#include <array>

#include "pieces/piece.h"

class Piece_Go : public Piece {
public:
    int spriteIndex(bool) const override { return side ? 1 : 9; }
    int kind() const override { return kinds::Stone; }
    void onDropped(int x, int y) override;
    void onMoved(int, int, const Piece*) override {}

    // True when no liberty is reachable from (a, b) through pieces of the other side; marks
    // the group it walked in `visited`.
    bool groupEnclosed(int a, int b);
    // Removes every piece marked in `visited`, each with a flash effect.
    void removeVisited();

    std::array<std::uint8_t, 81> visited{};  // scratch of one search, index x*9 + y
};
