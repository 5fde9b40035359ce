// The replay viewer's timeline against the records layer's own replay: every position it shows,
// stepped one by one or jumped to, is the one positionAfter gives, and stepping stays cheap.

#include <gtest/gtest.h>

#include <random>

#include "records/notation.h"
#include "replay/core/replay_timeline.h"
#include "tests/replay/replay_fixtures.h"

namespace {

using replaytest::randomGame;

// Formations whose random games reach captures, drops, promotions, enclosures and turns.
// Most run past a few kept positions; stones and discs soon leave a king enclosed or turned.
struct GameCase {
    const char* formation;
    unsigned seed;
    int actions;
    std::size_t atLeast;
};
const GameCase games[] = {
    {"混成軍.board", 1, 90, 90},
    {"碁石対リバーシ.board", 2, 70, 6},
    {"持ち駒合戦.board", 3, 80, 80},
    {"本将棋.board", 4, 40, 40},
};

void expectShows(const ReplayTimeline& timeline, const GameRecord& record, std::size_t n,
                 const std::string& how) {
    ASSERT_EQ(timeline.shown(), n) << how;
    const std::optional<Position> expected = positionAfter(record, n);
    ASSERT_TRUE(expected) << how;
    EXPECT_EQ(timeline.position(), *expected) << how << " at " << n;
    if (n == 0) {
        EXPECT_EQ(timeline.lastAction(), -1) << how;
        EXPECT_EQ(timeline.lastNotation(), "") << how;
    } else {
        EXPECT_EQ(timeline.lastAction(), record.actions[n - 1].code) << how;
        EXPECT_EQ(timeline.lastNotation(),
                  actionNotation(*positionAfter(record, n - 1), record.actions[n - 1].code))
            << how << " at " << n;
    }
}

TEST(ReplayTimeline, EveryStepAndJumpShowsTheRecordsPosition) {
    for (const GameCase& g : games) {
        const GameRecord record = randomGame(g.formation, g.seed, g.actions);
        ASSERT_GE(record.actions.size(), g.atLeast) << g.formation;
        ReplayTimeline timeline(record);
        expectShows(timeline, record, 0, g.formation);
        for (std::size_t n = 1; n <= record.actions.size(); ++n) {
            timeline.forward();
            expectShows(timeline, record, n, std::string(g.formation) + " forward");
        }
        timeline.forward();  // past the end: stays
        expectShows(timeline, record, record.actions.size(), g.formation);
        for (std::size_t n = record.actions.size(); n-- > 0;) {
            timeline.back();
            expectShows(timeline, record, n, std::string(g.formation) + " back");
        }
        timeline.back();  // before the setup: stays
        expectShows(timeline, record, 0, g.formation);
        std::mt19937 rng(g.seed);
        for (int i = 0; i < 40; ++i) {
            const std::size_t n = rng() % (record.actions.size() + 1);
            timeline.goTo(n);
            expectShows(timeline, record, n, std::string(g.formation) + " jump");
        }
        timeline.goTo(record.actions.size() + 50);  // clamped to the end
        expectShows(timeline, record, record.actions.size(), g.formation);
    }
}

// A step back from the end replays from the nearest kept position, not from the setup; a step
// forward plays one action.
TEST(ReplayTimeline, SteppingReplaysOnlyFromTheNearestKeptPosition) {
    const GameRecord record = randomGame("混成軍.board", 1, 200);
    ASSERT_GT(record.actions.size(), 3 * ReplayTimeline::checkpointEvery);
    ReplayTimeline timeline(record);
    timeline.goTo(record.actions.size());
    std::size_t before = timeline.actionsReplayed();
    timeline.back();
    EXPECT_LE(timeline.actionsReplayed() - before, ReplayTimeline::checkpointEvery);
    before = timeline.actionsReplayed();
    timeline.forward();
    EXPECT_EQ(timeline.actionsReplayed() - before, 1u);
}

}  // namespace
