// kolvaro-arena on clocks: each action charged as the match's clocks charge it, the in-process
// players thinking within their clocks, and a player whose flag falls losing on time.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/tools/tool_files.h"
#include "tools/arena/arena.h"
#include "tools/arena/arena_clock.h"

namespace {

using namespace tool_files;

TimeControl control(const std::string& tag) {
    const std::optional<TimeControl> parsed = parseTimeControlTag(tag);
    EXPECT_TRUE(parsed) << tag;
    return parsed.value_or(TimeControl{});
}

// The first player's actions, one after another: each charge's outcome up to the one that
// fells the flag, and what the clock then says. The second player's clock never moves.
TEST(ArenaClock, ChargesTheMainTimeThenThePeriods) {
    struct Case {
        const char* tag;
        std::vector<std::int64_t> actions;
        int fallsAt;  // index of the action that fells the flag, -1 for none
        engine::ClockState after;
    };
    const Case cases[] = {
        {"none", {1'000'000'000}, -1, {0, 0, 0}},
        {"sudden 1", {600, 400}, -1, {0, 0, 0}},
        {"sudden 1", {600, 401}, 1, {0, 0, 0}},
        {"byoyomi 0 1x1", {999, 999}, -1, {0, 0, 1000}},
        {"byoyomi 0 1x1", {1000}, 0, {0, 0, 0}},
        {"byoyomi 0 2x1", {1500, 999}, -1, {0, 0, 1000}},
        {"byoyomi 0 2x1", {1500, 1000}, 1, {0, 0, 0}},
        {"byoyomi 5 1x1", {5500}, -1, {0, 0, 1000}},
        {"byoyomi 5 1x1", {2000}, -1, {3000, 0, 1000}},
        {"fischer 1+2", {900}, -1, {2100, 2000, 0}},
        {"fischer 1+2", {900, 2100}, -1, {2000, 2000, 0}},
        {"fischer 1+2", {900, 2101}, 1, {0, 2000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + ", " + std::to_string(c.actions.size()) + " actions");
        ArenaClock clock(control(c.tag));
        const engine::ClockState second = clock.state(SecondSide);
        int fell = -1;
        for (std::size_t i = 0; i < c.actions.size() && fell < 0; ++i)
            if (!clock.charge(FirstSide, c.actions[i])) fell = static_cast<int>(i);
        EXPECT_EQ(fell, c.fallsAt);
        const engine::ClockState after = clock.state(FirstSide);
        EXPECT_EQ(after.remaining, c.after.remaining);
        EXPECT_EQ(after.increment, c.after.increment);
        EXPECT_EQ(after.byoyomi, c.after.byoyomi);
        EXPECT_EQ(clock.state(SecondSide).remaining, second.remaining);
    }
}

struct TimedArena : ::testing::Test {
    FormationSet formations;
    void SetUp() override {
        std::vector<std::string> warnings;
        std::string error;
        ASSERT_TRUE(formations.addFolder(std::string(KOLVARO_RUN_DIR) + "/save", warnings, error))
            << error;
        ASSERT_GE(formations.all().size(), 1u);
    }
    ArenaOptions options(const std::string& a, const std::string& tag, int maxPlies) {
        ArenaOptions o;
        std::string error;
        o.a = parsePlayerChoice(a, error).value();
        o.b = parsePlayerChoice("random", error).value();
        o.games = 2;
        o.jobs = 2;
        o.maxPlies = maxPlies;
        o.timeControl = control(tag);
        return o;
    }
};

// A player that would think three seconds an action on a one-second clock: in process it
// thinks within its clock and never loses on time.
TEST_F(TimedArena, InProcessPlayersThinkWithinTheirClocks) {
    for (const std::string player : {"movetime:3000", "level:5"}) {
        SCOPED_TRACE(player);
        const ArenaOptions o = options(player, "sudden 1", 8);
        const auto records = runArena(o, formations);
        ASSERT_EQ(records.size(), 2u);
        for (const GameRecord& r : records) {
            EXPECT_NE(r.end, GameEnd::OnTime) << r.note;
            EXPECT_FALSE(r.msA.empty());
        }
        std::ostringstream report;
        printReport(report, o, formations, records, 1.0);
        EXPECT_NE(report.str().find("time control sudden 1"), std::string::npos) << report.str();
        EXPECT_NE(report.str().find("losses on time: A 0, B 0"), std::string::npos) << report.str();
    }
}

// A program that answers after its byoyomi period has run out loses on time, whatever it
// answers, and was told the clocks with its go.
TEST_F(TimedArena, AProgramWhoseFlagFallsLosesOnTime) {
    TempDir dir;
    const std::filesystem::path told = dir.path / "told.txt";
    const std::string fake =
        writeFakeEngine(dir.path / "slow", "echo \"$rest\" >> '" + told.string() +
                                               "'; sleep 1.3; echo 'bestmove 88888888'");
    ArenaOptions o = options("cmd:" + fake, "byoyomi 0 1x1", 40);
    o.command.timeout = std::chrono::milliseconds(20000);
    const auto records = runArena(o, formations);
    ASSERT_EQ(records.size(), 2u);
    for (const GameRecord& r : records) {
        EXPECT_EQ(r.end, GameEnd::OnTime) << r.note;
        EXPECT_EQ(r.winner, 2);
        EXPECT_EQ(r.note.rfind("A cmd:", 0), 0u) << r.note;
        EXPECT_NE(r.note.find("lost on time"), std::string::npos) << r.note;
    }
    std::ostringstream report;
    printReport(report, o, formations, records, 1.0);
    EXPECT_NE(report.str().find("losses on time: A 2, B 0"), std::string::npos) << report.str();
    std::ifstream in(told);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "movetime 100 btime 0 wtime 0 binc 0 winc 0 byoyomi 1000");
}

}  // namespace
