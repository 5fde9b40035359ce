#pragma once
// Piece_Reversi: the reversi disc (kind 200). It never moves; when dropped it turns, in each of
// the eight directions, an unbroken run of the other side's pieces (of any game) closed by a
// disc of its own side. Once its owner has a disc on the board it may be dropped only where it
// turns something.

#include "pieces/piece.h"

class Piece_Reversi : public Piece {
public:
    void markDropTargets() override;
    int spriteIndex(bool) const override { return side ? 0 : 8; }
    int kind() const override { return kinds::Disc; }
    void onDropped(int x, int y) override;
    void onMoved(int, int, const Piece*) override {}

    // Looks at the cell after (x, y) in direction (dx, dy): true when a run of the other side
    // starting there is closed by an own disc. With `perform`, the run is turned to this side.
    bool scanLine(int x, int y, int dx, int dy, bool perform);
    // True when a disc dropped on (x, y) would turn something.
    bool anyLineTurns(int x, int y);
};
