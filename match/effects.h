#pragma once
// The match's two visual effects and the slot rules that start them. Effects only draw: they
// never change the board and never delay the game.
//
//   Effect_SetAndMove (type 1): ten particles burst from the cell of a move or drop.
//   Effect_Change (type 2): an expanding flash with the change sound on a captured or turned cell.
//
// Both live 30 updates, one a tick: the board advances them by the ticks passed (runEffects)
// and draws them after everything else (drawEffects).

#include <array>

#include "match/core/effect.h"
#include "platform/platform.h"
#include "ui/interface_sounds.h"
#include "ui/settings.h"

struct MatchBoard;

constexpr int effectLifetime = 30;  // updates; the effect ends on its 30th

class Effect_SetAndMove : public Effect {
public:
    // Ten particles, each 16 px from (centreX, centreY) in a random direction, flying outwards
    // at 5 px per frame and slowing by a tenth each frame.
    Effect_SetAndMove(int centreX, int centreY, int image);
    bool update() override;
    void draw() override;
    // Additive strength of the current frame: (30 - frame) * 128 / 30, truncated.
    int strength() const;

    std::array<double, 10> offsetX{}, offsetY{}, velocityX{}, velocityY{};
};

class Effect_Change : public Effect {
public:
    // `sound` is played (from its start) on the first update.
    Effect_Change(int centreX, int centreY, int image, platform::Sound sound);
    // The first update restarts the change sound, so a capture of many cells sounds once.
    bool update() override;
    void draw() override;
    // Additive strength (30 - frame) * 255 / 30 and scale 1 + frame * 0.5 / 30.
    int strength() const;
    double scale() const;

    platform::Sound sound = -1;
};

// Starts an effect of `type` on the board cell (x, y): nothing with the effects setting off or
// an unknown type; otherwise in the lowest free slot, centred on the cell's screen centre in
// the board's view. With all 100 slots busy the request is dropped.
void spawnMatchEffect(MatchBoard& board, int x, int y, int type, const Settings& settings,
                      const InterfaceSounds& sounds);
// One update of every running effect in slot order; an ended effect is destroyed and its slot
// freed.
void advanceEffects(MatchBoard& board);
// Advances the effects by the ticks passed since the last call (one on the first), so they keep
// their speed however often frames come, and asks for the next frame while any runs.
void runEffects(MatchBoard& board);
// Draws every running effect in slot order.
void drawEffects(const MatchBoard& board);
