// The computer player on a clock: a level that would think longer than the clock allows stops
// at the budget with a legal action, and one that thinks less keeps its own limit (told by the
// limits the search ran with, never by a wall time); and whole matches on a real clock that
// the computer never loses on time.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/engine_worker.h"
#include "engine/levels.h"
#include "engine/time_budget.h"
#include "match/core/match_clock.h"
#include "rules/actions.h"
#include "rules/play.h"
#include "tests/rules/perft_positions.h"

namespace {

// Waits for the worker's chosen action, as long as a loaded machine needs; nullopt after a
// minute.
std::optional<ActionCode> waitForAction(engine::EngineWorker& worker) {
    for (int i = 0; i < 6000; ++i) {
        if (const std::optional<ActionCode> got = worker.poll()) return got;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

TEST(EngineClock, WithinBudgetCapsOnlyTheTimeLimit) {
    struct Case {
        const char* name;
        int movetimeMs;
        std::int64_t budgetMs;
        int wantMovetimeMs;
    };
    const Case cases[] = {
        {"a longer limit stops at the budget", 500, 120, 120},
        {"a shorter limit is kept", 20, 850, 20},
        {"no time limit gets the budget", 0, 850, 850},
        {"a budget already spent still searches", 500, -40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Limits limits;
        limits.movetimeMs = c.movetimeMs;
        limits.maxDepth = 7;
        limits.maxNodes = 12345;
        limits.scoreEveryRootAction = true;
        const engine::Limits got = engine::withinBudget(limits, c.budgetMs);
        EXPECT_EQ(got.movetimeMs, c.wantMovetimeMs);
        EXPECT_EQ(got.maxDepth, 7);
        EXPECT_EQ(got.maxNodes, 12345u);
        EXPECT_TRUE(got.scoreEveryRootAction);
    }
}

// Every level on clocks from plenty to none: the search the worker runs keeps the level's own
// limits when the budget allows them, and thinks no longer than the budget when it does not.
// The same limits and seed give the same choice, so a clock with plenty of time leaves the
// level's play as it was.
TEST(EngineClock, ALevelThinksNoLongerThanItsClockAllows) {
    struct Case {
        const char* name;
        engine::ClockState clock;
        int level;
        bool capped;  // the level's own time limit exceeds the budget
    };
    const Case cases[] = {
        {"ten minutes, level 1", {600000, 0, 0}, 1, false},
        {"ten minutes, level 5", {600000, 0, 0}, 5, false},
        {"byoyomi 1 s, level 5", {0, 0, 1000}, 5, false},
        {"3 s of main time, level 3", {3000, 0, 0}, 3, false},
        {"3 s of main time, level 4", {3000, 0, 0}, 4, true},
        {"no time left, level 5", {0, 0, 0}, 5, true},
        {"no time left, level 1", {0, 0, 0}, 1, true},
    };
    const Position pos = firstPerftOpening();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Limits own = engine::levelLimits(c.level);
        const std::int64_t budget = engine::thinkingBudget(c.clock);
        ASSERT_EQ(c.capped, own.movetimeMs > budget) << "the case does not test what it says";
        engine::EngineWorker worker;
        worker.startLevel(pos, c.level, 11, c.clock);
        const std::optional<ActionCode> got = waitForAction(worker);
        ASSERT_TRUE(got.has_value()) << "no action within a minute";
        EXPECT_TRUE(isLegal(pos, *got)) << *got;
        const engine::Limits ran = worker.lastLimits();
        if (c.capped) {
            EXPECT_GT(ran.movetimeMs, 0);
            EXPECT_LE(ran.movetimeMs, budget);
        } else {
            EXPECT_EQ(ran.movetimeMs, own.movetimeMs);
        }
        EXPECT_EQ(ran.maxDepth, own.maxDepth);
        EXPECT_EQ(ran.scoreEveryRootAction, own.scoreEveryRootAction);
    }
}

// Without a clock the level's limits are its own, even after a search on a clock.
TEST(EngineClock, AStartWithoutAClockForgetsTheLastBudget) {
    const Position pos = firstPerftOpening();
    engine::EngineWorker worker;
    worker.startLevel(pos, 5, 3, engine::ClockState{0, 0, 0});
    ASSERT_TRUE(waitForAction(worker).has_value());
    worker.startLevel(pos, 5, 3);
    ASSERT_TRUE(waitForAction(worker).has_value());
    EXPECT_EQ(worker.lastLimits().movetimeMs, engine::levelLimits(5).movetimeMs);
}

// Matches on the real steady clock against a scripted player that plays its first legal action
// at once: the computer starts each search with its clock and the clock is pressed as soon as
// the action is there, as the match scene does. Its flag never falls. The sudden-death row is
// the one a level that ignored its clock would lose: level 5's few hundred milliseconds an
// action spend two seconds well within the match.
TEST(EngineClock, TheComputerNeverLosesOnTime) {
    const TimeControl byoyomiOneSecond{TimeControlKind::Byoyomi, 0, 0, 1, 1};
    const TimeControl suddenTwoSeconds{TimeControlKind::SuddenDeath, 2, 0, 0, 0};
    struct Case {
        const char* name;
        TimeControl control;
        int level;
        Side computer;
        int maxActions;
    };
    const Case cases[] = {
        {"level 1 on byoyomi 1 s, first", byoyomiOneSecond, 1, FirstSide, 60},
        {"level 5 on byoyomi 1 s, second", byoyomiOneSecond, 5, SecondSide, 30},
        {"level 5 on 2 s sudden death, second", suddenTwoSeconds, 5, SecondSide, 40},
    };
    using Steady = std::chrono::steady_clock;
    const auto origin = Steady::now();
    const auto nowMs = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - origin)
            .count();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position pos = firstPerftOpening();
        MatchClock clock(c.control);
        engine::EngineWorker worker;
        clock.start(pos.toMove, nowMs());
        int computerActions = 0;
        for (int n = 0; n < c.maxActions && pos.running; ++n) {
            ActionCode code = engine::NoAction;
            const Side mover = pos.toMove;
            if (mover == c.computer) {
                worker.startLevel(pos, c.level, static_cast<std::uint32_t>(n),
                                  clock.engineClock(nowMs()));
                code = worker.wait().value_or(engine::NoAction);
                ++computerActions;
            } else {
                ActionList list;
                legalActions(pos, list);
                ASSERT_FALSE(list.empty());
                code = list[0];
            }
            const MatchClock::Millis now = nowMs();
            ASSERT_FALSE(clock.flagFallen(mover, now))
                << (mover == c.computer ? "the computer" : "the scripted player")
                << " lost on time at action " << n + 1;
            clock.press(now);
            ASSERT_TRUE(isLegal(pos, code)) << code;
            play(pos, code);
        }
        EXPECT_GE(computerActions, 5) << "the match ended before it tested the clock";
    }
}

}  // namespace
