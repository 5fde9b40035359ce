#pragma once
// Dialog_MatchFromRecord: asked when a match is to start from a record's position: at one PC,
// against the computer, or not at all.

#include "ui/button.h"
#include "ui/dialog.h"

class Dialog_MatchFromRecord : public Dialog {
public:
    // Box (240, 180, 320 x 216).
    explicit Dialog_MatchFromRecord(const InterfaceSounds& sounds);
    // 1 一台で対戦 (key 1), 2 コンピュータと対戦 (C), 3 もどる (Escape).
    int process() override;
    void draw() override;

    Button onePcButton, computerButton, backButton;
};
