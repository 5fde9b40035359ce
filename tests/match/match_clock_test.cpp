// The clocks of a timed match on a fake steady clock: what each time control charges, when a
// flag falls, what a takeback and a pause give back, and the engine's budget from the clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time_budget.h"
#include "match/core/match_clock.h"

namespace {

using Millis = MatchClock::Millis;

TimeControl suddenDeath(int main) {
    return {TimeControlKind::SuddenDeath, main, 0, 0, 0};
}
TimeControl fischer(int main, int increment) {
    return {TimeControlKind::Fischer, main, increment, 0, 0};
}
TimeControl byoyomi(int main, int periods, int period) {
    return {TimeControlKind::Byoyomi, main, 0, periods, period};
}

// What each side has after its thinking times, the first side moving first: the main time left
// and the periods left of each side after the last action.
struct ChargeCase {
    const char* name;
    TimeControl control;
    std::vector<Millis> thinking;  // one per action, alternating sides
    Millis firstMain, secondMain;
    int firstPeriods, secondPeriods;
};

const ChargeCase chargeCases[] = {
    {"untimed charges nothing", {}, {5000, 9000}, 0, 0, 0, 0},
    {"sudden death", suddenDeath(60), {10000, 20000, 5000}, 45000, 40000, 0, 0},
    {"Fischer adds the increment after the action",
     fischer(60, 5),
     {10000, 1000},
     55000,
     64000,
     0,
     0},
    {"byoyomi: the main time first", byoyomi(30, 3, 10), {12000, 30000}, 18000, 0, 3, 3},
    {"byoyomi: a period kept when the action comes within it",
     byoyomi(10, 3, 5),
     {14900, 0, 4999},
     0,
     10000,
     3,
     3},
    {"byoyomi: an overrun period is used up", byoyomi(10, 3, 5), {15000, 0, 5000}, 0, 10000, 1, 3},
    {"byoyomi: two overruns in one action", byoyomi(0, 3, 5), {10000}, 0, 0, 1, 3},
};

TEST(MatchClock, EachTimeControlChargesItsWay) {
    for (const ChargeCase& c : chargeCases) {
        SCOPED_TRACE(c.name);
        MatchClock clock(c.control);
        Millis now = 1000;
        clock.start(FirstSide, now);
        for (Millis t : c.thinking) {
            now += t;
            EXPECT_EQ(clock.press(now), t);
        }
        EXPECT_EQ(clock.mainLeft(FirstSide, now), c.firstMain);
        EXPECT_EQ(clock.mainLeft(SecondSide, now), c.secondMain);
        EXPECT_EQ(clock.periodsLeft(FirstSide, now), c.firstPeriods);
        EXPECT_EQ(clock.periodsLeft(SecondSide, now), c.secondPeriods);
        EXPECT_FALSE(clock.flagFallen(FirstSide, now));
        EXPECT_FALSE(clock.flagFallen(SecondSide, now));
    }
}

// The flag falls exactly when the last of the time is spent, on either side, and only for the
// side whose clock runs; an untimed match has no flag.
TEST(MatchClock, TheFlagFallsWhenTheLastTimeIsSpent) {
    struct Case {
        const char* name;
        TimeControl control;
        Millis spentBeforeTurn;  // the first side's action before the side in question thinks
        Millis lastSafe;         // the side's thinking that still keeps the flag up
    };
    const Case cases[] = {
        {"sudden death", suddenDeath(10), 4000, 9999},
        {"Fischer", fischer(10, 2), 4000, 9999},
        {"byoyomi, one period", byoyomi(0, 1, 1), 500, 999},
        {"byoyomi, three periods after the main time", byoyomi(2, 3, 1), 500, 4999},
    };
    for (const Case& c : cases) {
        for (Side side : {FirstSide, SecondSide}) {
            SCOPED_TRACE(std::string(c.name) + (side == FirstSide ? ", first" : ", second"));
            MatchClock clock(c.control);
            Millis now = 0;
            clock.start(FirstSide, now);
            if (side == SecondSide) clock.press(now += c.spentBeforeTurn);
            const Millis turn = now;
            EXPECT_FALSE(clock.flagFallen(side, turn + c.lastSafe));
            EXPECT_TRUE(clock.flagFallen(side, turn + c.lastSafe + 1));
            EXPECT_FALSE(clock.flagFallen(opposite(side), turn + c.lastSafe + 100000))
                << "the other side's clock is stopped";
        }
    }
    MatchClock untimed;
    untimed.start(FirstSide, 0);
    EXPECT_FALSE(untimed.flagFallen(FirstSide, 1000000000));
}

// A takeback gives both sides the time they had before the action taken back, and the clock of
// the side who made it runs again; several takebacks go back action by action.
TEST(MatchClock, ATakebackGivesBackTheTimeOfTheActions) {
    for (TimeControl control : {suddenDeath(60), fischer(60, 5), byoyomi(10, 2, 5)}) {
        SCOPED_TRACE(static_cast<int>(control.kind));
        MatchClock clock(control);
        clock.start(FirstSide, 0);
        clock.press(8000);
        const Millis firstAfterOne = clock.mainLeft(FirstSide, 8000);
        const int firstPeriodsAfterOne = clock.periodsLeft(FirstSide, 8000);
        clock.press(20000);  // the second side thought 12 s
        clock.press(31000);  // the first side 11 s
        ASSERT_TRUE(clock.takeBack(40000));
        EXPECT_EQ(clock.runningSide(), FirstSide);
        EXPECT_EQ(clock.mainLeft(FirstSide, 40000), firstAfterOne);
        EXPECT_EQ(clock.periodsLeft(FirstSide, 40000), firstPeriodsAfterOne);
        ASSERT_TRUE(clock.takeBack(40000));
        EXPECT_EQ(clock.runningSide(), SecondSide);
        EXPECT_EQ(clock.mainLeft(SecondSide, 40000), Millis{control.mainSeconds} * 1000);
        ASSERT_TRUE(clock.takeBack(40000));
        EXPECT_EQ(clock.mainLeft(FirstSide, 40000), Millis{control.mainSeconds} * 1000);
        EXPECT_FALSE(clock.takeBack(40000)) << "nothing left to take back";
    }
}

// A paused clock does not run, and a pause inside a byoyomi period does not give a new period.
TEST(MatchClock, APauseStopsTheTimeWithoutANewPeriod) {
    MatchClock clock(byoyomi(0, 1, 10));
    clock.start(FirstSide, 0);
    clock.stop(6000);
    EXPECT_EQ(clock.periodLeft(FirstSide, 500000), 4000);
    EXPECT_FALSE(clock.flagFallen(FirstSide, 500000));
    clock.start(FirstSide, 500000);
    EXPECT_EQ(clock.periodLeft(FirstSide, 503000), 1000);
    EXPECT_TRUE(clock.flagFallen(FirstSide, 504000));
}

// The engine's budget never reaches the flag: within the time that is left (and one period)
// less the margin, at least 10 ms, and a fair share where time is plenty.
TEST(TimeBudget, NeverSpendsTheFlagAndSharesTheMainTime) {
    const engine::ClockState clocks[] = {
        {600000, 0, 0}, {600000, 5000, 0}, {0, 0, 1000}, {2000, 0, 1000}, {100, 0, 0},
        {0, 0, 30000},  {5000, 2000, 0},   {0, 0, 0},    {1000, 5000, 0},
    };
    for (const engine::ClockState& c : clocks) {
        SCOPED_TRACE(std::to_string(c.remaining) + "+" + std::to_string(c.increment) + " byoyomi " +
                     std::to_string(c.byoyomi));
        const std::int64_t budget = engine::thinkingBudget(c);
        EXPECT_GE(budget, 10);
        if (c.remaining + c.byoyomi > engine::safetyMargin + 10) {
            EXPECT_LE(budget, c.remaining + c.byoyomi - engine::safetyMargin);
        }
    }
    EXPECT_EQ(engine::thinkingBudget({600000, 0, 0}), 20000) << "a thirtieth of ten minutes";
    EXPECT_EQ(engine::thinkingBudget({0, 0, 1000}), 850) << "byoyomi 1 s: the period less margin";
    EXPECT_GT(engine::thinkingBudget({600000, 5000, 0}), engine::thinkingBudget({600000, 0, 0}));
}

// The engine reads the running side's clock: the main time, the increment, and a whole period
// while the main time lasts or what is left of the current one.
TEST(MatchClock, TheEngineReadsTheRunningSidesClock) {
    MatchClock clock(byoyomi(5, 2, 3));
    clock.start(FirstSide, 0);
    engine::ClockState c = clock.engineClock(1000);
    EXPECT_EQ(c.remaining, 4000);
    EXPECT_EQ(c.byoyomi, 3000);
    c = clock.engineClock(6000);
    EXPECT_EQ(c.remaining, 0);
    EXPECT_EQ(c.byoyomi, 2000);
    MatchClock increment(fischer(60, 5));
    increment.start(SecondSide, 0);
    c = increment.engineClock(10000);
    EXPECT_EQ(c.remaining, 50000);
    EXPECT_EQ(c.increment, 5000);
    EXPECT_EQ(c.byoyomi, 0);
}

}  // namespace
