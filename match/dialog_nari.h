#pragma once
// Dialog_Nari: asks whether a shogi piece promotes as it moves. Run by runDialog() from the
// match's promotion hook; its own mouse warm-up keeps the click that chose the destination from
// answering it. It is the yes/no dialog in a larger box with the promotion's question and answers.

#include "ui/dialog.h"

class Dialog_Nari : public Dialog_YesOrNo {
public:
    // Box (240, 140, 320 x 256); process() gives 1 "成る" (promote), 2 "成らない" (stay
    // unpromoted), 0 while unanswered.
    explicit Dialog_Nari(const InterfaceSounds& sounds);
};
