// A match left alone shows a handful of pictures a second and asks for no frames; while an
// effect runs every frame is shown and the next one asked for, and the effect keeps its speed in
// ticks however many frames come.

#include <gtest/gtest.h>

#include "match/effects.h"
#include "match_scene_support.h"

using namespace matchtest;

namespace {

class MatchAtRest : public MatchSceneTest {};

constexpr int Chess = 300, Shogi = 400;

Formation smallFormation() {
    Formation f;
    f.put(4, 6, Chess + 3, 1).put(4, 8, Chess + 7, 1).put(4, 0, Chess + 7, 0).put(0, 2, Shogi, 0);
    f.hand(1, 0, 3).hand(0, 0, 3);
    return f;
}

int running(const MatchBoard& board) {
    int n = 0;
    for (const auto& e : board.effects) n += e != nullptr;
    return n;
}

TEST_F(MatchAtRest, ASecondOfFramesShowsAHandful) {
    struct Case {
        const char* name;
        int x, y;
    };
    for (const Case& c : {Case{"cursor off the board", 400, 598},
                          Case{"cursor on a piece, its targets previewed", centreX(4), centreY(6)},
                          Case{"cursor on the title button", 744, 564}}) {
        SceneDriver d(startMatch(smallFormation(), "rest"));
        d.idle(60, c.x, c.y);
        const long shown = platform::framesShown();
        d.idle(60, c.x, c.y);
        EXPECT_LE(platform::framesShown() - shown, 2) << c.name;
        // A frame asked for at rest would wake a window every tick to present nothing.
        EXPECT_EQ(platform::requestedFrameTick(), -1) << c.name;
    }
}

TEST_F(MatchAtRest, EveryFrameOfAnEffectIsShownThenRestAgain) {
    settings.effects = 1;
    SceneDriver d(startMatch(smallFormation(), "effect"));
    d.idle(60);
    d.board().spawnEffect(4, 4, 1);
    int frames = 0, asked = 0;
    const long shown = platform::framesShown();
    while (running(d.board()) > 0 && frames < 100) {
        d.idle(1);
        ++frames;
        // While it runs, the effect asks for the next tick's frame (a window would sleep else).
        const long due = platform::requestedFrameTick();
        if (due >= 0 && due <= platform::ticks() + 1) ++asked;
    }
    EXPECT_EQ(frames, effectLifetime);
    EXPECT_EQ(platform::framesShown() - shown, frames);
    EXPECT_EQ(asked, frames - 1) << "every frame but the one the effect ended in";
    const long after = platform::framesShown();
    d.idle(60);
    EXPECT_LE(platform::framesShown() - after, 1);
    EXPECT_EQ(platform::requestedFrameTick(), -1);
}

TEST_F(MatchAtRest, EffectsAdvanceByTheTicksPassed) {
    settings.effects = 1;
    SceneDriver d(startMatch(smallFormation(), "ticks"));
    d.warmUp();
    d.board().spawnEffect(4, 4, 1);
    d.idle(1);  // one frame, one tick
    ASSERT_EQ(d.board().effects[0]->frame, 1);
    runEffects(d.board());  // no tick has passed since
    EXPECT_EQ(d.board().effects[0]->frame, 1);
    // A frame that came twenty ticks late advances the effect by twenty.
    d.board().effectsTick = platform::ticks() - 20;
    runEffects(d.board());
    EXPECT_EQ(d.board().effects[0]->frame, 21);
    d.board().effectsTick = platform::ticks() - 9;
    runEffects(d.board());
    EXPECT_EQ(running(d.board()), 0) << "ended on its thirtieth tick";
}

}  // namespace
