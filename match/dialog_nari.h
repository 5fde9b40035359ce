#pragma once
// Dialog_Nari: asks whether a shogi piece promotes as it moves. Run by runDialog() from the
// match's promotion hook; its own mouse warm-up keeps the click that chose the destination from
// answering it.

#include "ui/dialog.h"

class Dialog_Nari : public Dialog {
public:
    Dialog_Nari();  // box (240, 140, 320 x 256)
    // 1 "成る" (promote), 2 "成らない" (stay unpromoted), 0 while unanswered.
    int process() override;
    void draw() override;

    Button promoteButton;
    Button declineButton;
};
