#pragma once
// Dialog_ComputerMatch: asked once the formation of a match against the computer has been chosen:
// the player's side (先攻, 後攻, おまかせ) and the computer's level, by its name. It opens on the
// last choice; the chosen side and level are framed. Keys: F, S, R the side, 1 to 5 the level,
// Enter 開始, Escape もどる.

#include <array>

#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/settings.h"

class Dialog_ComputerMatch : public Dialog {
public:
    // The box's left edge: centred on the screen, or left of the board selection's preview
    // (which then stays in sight).
    static constexpr int centredX = 200, besidePreviewX = 8;

    // Box (x, 140, 400 x 320).
    Dialog_ComputerMatch(const InterfaceSounds& sounds, ComputerChoice initial, int x = centredX);
    int process() override;  // 1 "開始", 2 "もどる"; a side or level button changes `choice`
    void draw() override;

    ComputerChoice choice;
    std::array<Button, 3> sideButtons;   // 先攻, 後攻, おまかせ
    std::array<Button, 5> levelButtons;  // levels 1..5
    Button startButton, backButton;
};

// The player's side of each side button, in their order.
constexpr std::array<PlayerSide, 3> sideButtonOrder = {PlayerSide::First, PlayerSide::Second,
                                                       PlayerSide::Random};
