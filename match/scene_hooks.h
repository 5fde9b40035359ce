#pragma once
// SceneHooks: what the rules reach of the outside world during a match at this PC: the two
// promotion dialogs, the modal notices, the decide sound and the effect slots.

#include "match/core/match_hooks.h"
#include "ui/interface_sounds.h"
#include "ui/settings.h"

struct MatchBoard;

class SceneHooks : public MatchHooks {
public:
    int askNari() override;       // runs Dialog_Nari
    int askPromotion() override;  // runs Dialog_Promotion
    void showNotice(const std::string& text) override;
    void playDecide() override;
    void spawnEffect(int x, int y, int type) override;

    MatchBoard* board = nullptr;  // the board whose effect slots spawnEffect fills
    // The match scene's settings (effects on or off) and interface sounds; until they are given
    // the dialogs and the decide sound are silent and no effect starts.
    const Settings* settings = nullptr;
    const InterfaceSounds* sounds = nullptr;
    // The text of the latest notice the rules asked for (the victory), for tests and debugging.
    std::string lastNotice;
};
