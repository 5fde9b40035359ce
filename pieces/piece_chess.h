#pragma once
// Piece_Chess: the six chess pieces (kinds 302..307). Movement of single pieces only: no check,
// castling or en passant. A pawn reaching its last row may be promoted through the question
// of the board's hooks.

#include "pieces/piece.h"

class Piece_Chess : public Piece {
public:
    explicit Piece_Chess(int subKind) : subKind(subKind) {}

    int spriteIndex(bool flipped) const override;
    void markMoveTargets(int x, int y) override;
    int kind() const override { return 300 + subKind; }
    void onDropped(int, int) override {}
    // Notes the first move (the pawn's double step is allowed only before it).
    void onMoved(int x, int y, const Piece* taken) override;
    // A pawn arriving on its last row asks what it becomes; everything else stays.
    int kindAfterMove(int x, int y) override;
    std::vector<int> promotionChoices(int x, int y) const override;

    int subKind;                // 2 pawn, 3 rook, 4 bishop, 5 knight, 6 queen, 7 king
    std::uint8_t unmoved = 1;   // 1 until the piece's first move

private:
    bool reachesLastRow(int y) const { return y == (side ? 0 : 8); }
    void slide(int x, int y, int dx, int dy);
};
