#pragma once
// Piece_Shogi: shogi pieces, unpromoted and promoted (kinds 400..411, 413, 414). A piece taken
// by a shogi piece goes into the taker's hand. Promotion is offered, never forced, when a move
// ends in the mover's zone (the three farthest rows) or starts after a declined promotion there.

#include "pieces/piece.h"

class Piece_Shogi : public Piece {
public:
    explicit Piece_Shogi(int subKind) : subKind(subKind) {}

    int spriteIndex(bool flipped) const override;
    void markMoveTargets(int x, int y) override;
    int kind() const override { return 400 + subKind; }
    void onDropped(int, int) override {}
    // Credits `taken` to the mover's hand and keeps declinedInZone in step with the move.
    void onMoved(int x, int y, const Piece* taken) override;
    int kindAfterMove(int x, int y) override;
    std::vector<int> promotionChoices(int x, int y) const override;

    // The promoted kind, or 0 for a piece that does not promote (gold, king, promoted pieces).
    int promotedKind() const;
    // Rows 0..2 for the first player, 6..8 for the second.
    bool inZone(int y) const { return side ? y < 3 : y > 5; }

    int subKind;                       // 0..11, 13, 14
    std::uint8_t declinedInZone = 0;   // stands in its zone after its owner declined there

private:
    void slide(int x, int y, int dx, int dy);
};
