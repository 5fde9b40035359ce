// The effect slots and the two effects' timings, strengths and scales.

#include <gtest/gtest.h>

#include <cmath>

#include "match/core/action_channel.h"
#include "match/effects.h"
#include "match/scene_hooks.h"
#include "match_scene_support.h"
#include "tests/support/piece_view.h"

namespace {

// A bare board with the scene's hooks, for the slot rules.
struct EffectBoard {
    MouseState mouse;
    SceneHooks hooks;
    Position pos = Position::start();
    // The members are declared before `board`, so the mouse, the hooks and the start position
    // exist when the board is built from their addresses.
    MatchBoard board{pos, nullptr, &mouse, &hooks};
    // The hooks hold the board and the caller's settings by address. The settings therefore
    // outlive this board, and later changes to them are seen by the next spawn.
    explicit EffectBoard(const Settings& settings) {
        hooks.board = &board;
        hooks.settings = &settings;
    }
    // Counts occupied slots; an empty slot holds null.
    int running() const {
        int n = 0;
        for (const auto& e : board.effects) n += e != nullptr;
        return n;
    }
};

}  // namespace

class EffectChange : public matchtest::MatchSceneTest {};
class EffectScene : public matchtest::MatchSceneTest {};
class EffectSetAndMove : public matchtest::MatchSceneTest {};
class EffectSlots : public matchtest::MatchSceneTest {};

TEST_F(EffectSlots, FirstFreeSlotAndDroppedWhenAllBusy) {
    settings.effects = 1;
    EffectBoard e(settings);
    // Types alternate between 1 and 2 over the cells (i mod 9, i/9 mod 9). All 100 are expected to
    // run, so there are at least 100 slots.
    for (int i = 0; i < 100; ++i) e.board.spawnEffect(i % 9, i / 9 % 9, 1 + i % 2);
    ASSERT_EQ(e.running(), 100);
    const Effect* first = e.board.effects[0].get();
    // With every slot busy, the new effect is dropped rather than replacing a running one.
    e.board.spawnEffect(4, 4, 1);
    EXPECT_EQ(e.running(), 100);
    EXPECT_EQ(e.board.effects[0].get(), first) << "no running effect is replaced";
    // A freed slot is taken by the next effect, lowest first.
    e.board.effects[57].reset();
    e.board.effects[12].reset();
    // Slots 12 and 57 are free, and the effect lands in 12. Because it is type 2, it is an
    // Effect_Change.
    e.board.spawnEffect(3, 5, 2);
    ASSERT_NE(e.board.effects[12], nullptr);
    EXPECT_EQ(e.board.effects[57], nullptr);
    EXPECT_NE(dynamic_cast<Effect_Change*>(e.board.effects[12].get()), nullptr);
}

TEST_F(EffectSlots, NothingWithTheSettingOffOrAnUnknownType) {
    EffectBoard e(settings);
    // The setting changes after the board is built; spawnEffect reads it through the hooks on each
    // call.
    settings.effects = 0;
    e.board.spawnEffect(0, 0, 1);
    e.board.spawnEffect(0, 0, 2);
    EXPECT_EQ(e.running(), 0);
    settings.effects = 1;
    // Types 0 and 3 spawn nothing even with effects switched on.
    e.board.spawnEffect(0, 0, 0);
    e.board.spawnEffect(0, 0, 3);
    EXPECT_EQ(e.running(), 0);
}

TEST_F(EffectSlots, CentreFollowsTheView) {
    settings.effects = 1;
    struct Case {
        bool flipped;
        int x, y, centreX, centreY;
    };
    // Cells are 64 pixels apart. Unflipped, cell (x, y) centres at (144 + 64x, 44 + 64y), so (8,
    // 3) gives (656, 236). Flipped, the board is mirrored, so (0, 0) takes the centre of (8, 8):
    // (656, 556).
    for (const Case c : {Case{false, 0, 0, 144, 44}, Case{true, 0, 0, 656, 556},
                         Case{false, 8, 3, 656, 236}, Case{true, 8, 3, 144, 364}}) {
        EffectBoard e(settings);
        e.board.flipped = c.flipped;
        e.board.spawnEffect(c.x, c.y, 2);
        ASSERT_NE(e.board.effects[0], nullptr);
        EXPECT_EQ(e.board.effects[0]->x, c.centreX);
        EXPECT_EQ(e.board.effects[0]->y, c.centreY);
    }
}

TEST_F(EffectSlots, ThirtyUpdatesThenRemoved) {
    settings.effects = 1;
    EffectBoard e(settings);
    e.board.spawnEffect(4, 4, 1);
    e.board.spawnEffect(4, 4, 2);
    // The frame counter equals the number of updates. Both effects survive 29 updates, and the
    // 30th removes them together.
    for (int i = 1; i < 30; ++i) {
        advanceEffects(e.board);
        ASSERT_EQ(e.running(), 2) << "after update " << i;
        EXPECT_EQ(e.board.effects[0]->frame, i);
    }
    advanceEffects(e.board);
    EXPECT_EQ(e.running(), 0);
}

TEST_F(EffectChange, StrengthAndScale) {
    // The expected values fit scale = 1 + frame/60 (1/60 ≈ 0.0167, 29/60 ≈ 0.4833). The strength
    // falls from 246 after the first update to 8 after the 29th.
    Effect_Change e(144, 44, -1, -1);
    e.update();
    EXPECT_EQ(e.strength(), 246);
    EXPECT_NEAR(e.scale(), 1.0167, 1e-4);
    while (e.frame < 29) e.update();
    EXPECT_EQ(e.strength(), 8);
    EXPECT_NEAR(e.scale(), 1.4833, 1e-4);
    EXPECT_FALSE(e.update()) << "ends on its 30th update";
}

TEST_F(EffectSetAndMove, StrengthAndParticlePaths) {
    Effect_SetAndMove e(400, 300, -1);
    for (int i = 0; i < 10; ++i) {
        // All ten particles start 16 pixels from the centre.
        EXPECT_NEAR(std::hypot(e.offsetX[i], e.offsetY[i]), 16.0, 1e-9);
    }
    e.update();
    EXPECT_EQ(e.strength(), 123);
    for (int i = 0; i < 10; ++i) {
        // After one update the radius is 16 + 50·(1 − 0.9) = 21, the same formula checked after 29
        // updates below.
        EXPECT_NEAR(std::hypot(e.offsetX[i], e.offsetY[i]), 21.0, 1e-9);
    }
    while (e.frame < 29) e.update();
    // Both values are half of the change effect's strength at the same frames (246 and 8), rounded
    // down.
    EXPECT_EQ(e.strength(), 4);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(std::hypot(e.offsetX[i], e.offsetY[i]), 16 + 50 * (1 - std::pow(0.9, 29)),
                    1e-9);
    }
}

TEST_F(EffectScene, MoveStartsABurstUnlessSwitchedOff) {
    using namespace matchtest;
    for (int setting : {1, 0}) {
        SCOPED_TRACE(setting);
        settings.effects = static_cast<std::uint8_t>(setting);
        Formation f;
        f.put(4, 6, 303, 1).put(8, 8, 307, 1).put(0, 0, 307, 0);
        SceneDriver d(startMatch(f, "burst"));
        d.warmUp();
        d.click(centreX(4), centreY(6));
        // The release click that makes the move happens in this frame, and the burst has had its
        // first update by the end of it.
        d.frame(centreX(4), centreY(3), platform::MouseLeft);
        ASSERT_NE(PieceView(d.board().at(4, 3)), nullptr);
        // With effects on, the burst takes slot 0, since the board starts with no effects.
        const Effect* burst = d.board().effects[0].get();
        if (setting) {
            ASSERT_NE(burst, nullptr);
            EXPECT_EQ(burst->frame, 1) << "first update in the frame of the move";
            EXPECT_EQ(burst->x, centreX(4));
            EXPECT_EQ(burst->y, centreY(3));
        } else {
            EXPECT_EQ(burst, nullptr);
        }
    }
}

TEST_F(EffectScene, CaptureFlashesRestartTheChangeSoundInTheirFirstUpdate) {
    using namespace matchtest;
    for (int setting : {1, 0}) {
        SCOPED_TRACE(setting);
        settings.effects = static_cast<std::uint8_t>(setting);
        Formation f;
        f.put(0, 0, 100, 0).put(1, 0, 100, 0).put(0, 1, 100, 1).put(1, 1, 100, 1);
        f.put(8, 8, 307, 1).put(8, 0, 307, 0).hand(1, 0, 1);
        SceneDriver d(startMatch(f, "flash"));
        const long before = platform::soundPlayCount(sounds.change);
        d.warmUp();
        // The hand slot is clicked first and the drop comes with the next frame's click on (2, 0);
        // the check below confirms that (0, 0) is left empty.
        d.click(48, 80);
        d.frame(centreX(2), centreY(0), platform::MouseLeft);
        ASSERT_EQ(PieceView(d.board().at(0, 0)), nullptr);
        EXPECT_EQ(platform::soundPlayCount(sounds.change) - before, setting ? 2 : 0)
            << "each of the two flashes restarts the sound once";
        // Thirty-five idle frames outlast an effect's 30 updates, so an unchanged count shows that
        // the flashes play the sound only in their first update.
        d.idle(35);
        EXPECT_EQ(platform::soundPlayCount(sounds.change) - before, setting ? 2 : 0);
    }
}
