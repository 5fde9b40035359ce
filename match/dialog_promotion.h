#pragma once
// Dialog_Promotion: asks what a chess pawn that reached its last row becomes. Run by
// runDialog() from the match's promotion hook.

#include <array>

#include "ui/dialog.h"

class Dialog_Promotion : public Dialog {
public:
    explicit Dialog_Promotion(const InterfaceSounds& sounds);  // box (240, 140, 320 x 256)
    // 1 knight, 2 bishop, 3 rook, 4 queen, 5 stay a pawn; 0 while unanswered. Keys: N, B, R,
    // Q (or Enter) and Escape.
    int process() override;
    void draw() override;

    Button knightButton;
    Button bishopButton;
    Button rookButton;
    Button queenButton;
    Button keepButton;

private:
    // The buttons in their order, which is also the order of the results.
    std::array<Button*, 5> buttons() {
        return {&knightButton, &bishopButton, &rookButton, &queenButton, &keepButton};
    }
};
