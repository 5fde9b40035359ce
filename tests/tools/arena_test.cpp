// kolvaro-arena's parts: the referee and the tally, the players it names, programs that break
// the protocol, and the balanced formations it makes up.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/tools/tool_files.h"
#include "tools/arena/arena.h"

namespace {

using namespace tool_files;

// Parses a player choice; when it is refused, the test fails with the parser's error and gets a
// default choice, so the test can run on to its next check.
PlayerChoice choice(const std::string& text) {
    std::string error;
    auto parsed = parsePlayerChoice(text, error);
    EXPECT_TRUE(parsed) << text << ": " << error;
    return parsed.value_or(PlayerChoice{});
}

// Loads the formations in the run directory's save folder. Two or more are needed, because four
// games take formations 0 and 1.
struct ShippedFormations : ::testing::Test {
    FormationSet formations;
    void SetUp() override {
        std::vector<std::string> warnings;
        std::string error;
        ASSERT_TRUE(formations.addFolder(std::string(KOLVARO_RUN_DIR) + "/save", warnings, error))
            << error;
        EXPECT_TRUE(warnings.empty());
        ASSERT_GE(formations.all().size(), 2u);
    }
    ArenaOptions options(const std::string& a, const std::string& b, int games, int maxPlies) {
        ArenaOptions o;
        o.a = choice(a);
        o.b = choice(b);
        o.games = games;
        o.maxPlies = maxPlies;
        o.jobs = 2;
        return o;
    }
};

TEST_F(ShippedFormations, TinyArenaAddsUpAndAlternatesColours) {
    const ArenaOptions o = options("random", "greedy", 4, 12);
    const auto records = runArena(o, formations);
    ASSERT_EQ(records.size(), 4u);
    for (const GameRecord& r : records) {
        // Games pair up on a formation: games 0 and 1 play formation 0 with A first and then
        // second, and games 2 and 3 do the same on formation 1.
        EXPECT_EQ(r.aFirst, r.index % 2 == 0) << "game " << r.index;
        EXPECT_EQ(r.formation, r.index / 2) << "each formation from both sides";
        EXPECT_LE(r.plies, 12);
        EXPECT_TRUE(r.note.empty()) << r.note;
        // Each action timed for the side that made it; the first player made every other one.
        EXPECT_EQ(r.msA.size() + r.msB.size(), static_cast<std::size_t>(r.plies));
        // The side that moves first makes the odd plies, so with 7 plies it timed 4 actions and
        // the other side timed 3.
        EXPECT_EQ((r.aFirst ? r.msA : r.msB).size(), static_cast<std::size_t>((r.plies + 1) / 2));
        // A game cut off at the ply cap counts as a draw, winner 0.
        if (r.end == GameEnd::PlyCap) {
            EXPECT_EQ(r.winner, 0);
        }
    }
    const ArenaSummary s = summarize(records);
    // Every game counts as exactly one of a win, a loss or a draw for A.
    EXPECT_EQ(s.wins + s.losses + s.draws, 4);
    std::ostringstream report;
    printReport(report, o, formations, records, 1.0);
    EXPECT_NE(report.str().find("A wins " + std::to_string(s.wins) + ", losses " +
                                std::to_string(s.losses) + ", draws " + std::to_string(s.draws)),
              std::string::npos)
        << report.str();
    EXPECT_NE(report.str().find("time per action, B greedy: mean"), std::string::npos);
}

// A program that breaks the protocol loses each game it plays, and the report says why.
TEST_F(ShippedFormations, ExternalPlayerThatMisbehavesLosesAndIsReported) {
    // Each case gives a fake program's shell reply to go, how the game must end and a fragment its
    // note must hold. The two refused codes end as Illegal; an exit, a malformed or chatty line,
    // or silence ends as Failed.
    const struct {
        const char* name;
        const char* onGo;
        GameEnd end;
        const char* why;
    } cases[] = {
        {"illegal", "echo 'info depth 1'; echo 'bestmove 88888888'", GameEnd::Illegal,
         "played the illegal action 88888888"},
        {"taken", "echo 'bestmove 99999999'", GameEnd::Illegal, "illegal action 99999999"},
        {"crash", "exit 3", GameEnd::Failed, "ended (exited with status 3)"},
        {"malformed", "echo 'bestmove e2e4'", GameEnd::Failed, "answered \"bestmove e2e4\" to go"},
        {"chatter", "echo 'hello'", GameEnd::Failed, "answered \"hello\" to go"},
        {"silent", "cat >/dev/null", GameEnd::Failed, "no answer within 1000 ms"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string fake = writeFakeEngine(dir.path / c.name, c.onGo);
        ArenaOptions o = options("cmd:" + fake, "random", 2, 40);
        // Only the silent one waits out its time; the others get time to start on a busy machine.
        o.command.timeout =
            std::chrono::milliseconds(std::string(c.name) == "silent" ? 1000 : 20000);
        const auto records = runArena(o, formations);
        ASSERT_EQ(records.size(), 2u);
        for (const GameRecord& r : records) {
            // Winner 2 is B, so the program lost both games, once moving first and once second.
            EXPECT_EQ(r.winner, 2) << c.name << ": the program lost";
            EXPECT_EQ(r.end, c.end) << c.name;
            // For the silent case, the note quotes the 1000 ms limit set above.
            EXPECT_NE(r.note.find(c.why), std::string::npos) << c.name << ": " << r.note;
            // rfind at position 0 is a prefix test: the note must start by naming A, the program.
            EXPECT_EQ(r.note.rfind("A cmd:", 0), 0u) << r.note;
        }
        std::ostringstream report;
        printReport(report, o, formations, records, 1.0);
        EXPECT_NE(report.str().find(c.why), std::string::npos) << report.str();
    }
}

// The real engine as an external program: no failures, no illegal actions.
TEST_F(ShippedFormations, KolvaroEngineIsAnExternalPlayer) {
    ArenaOptions o = options("cmd:" + std::string(KOLVARO_BINARY_DIR) + "/kolvaro-engine --seed 3",
                             "random", 2, 10);
    // A one-ply search keeps each answer short, and the 30 s limit leaves room for the engine to
    // start.
    o.command.go = "depth 1";
    o.command.timeout = std::chrono::milliseconds(30000);
    for (const GameRecord& r : runArena(o, formations)) {
        EXPECT_TRUE(r.note.empty()) << r.note;
        // A moved at least once in each game, so the external engine really answered.
        EXPECT_FALSE(r.msA.empty());
    }
}

// A game whose side to move has no legal action ends there as a draw by standstill, counted
// as such and not as a win or at the ply cap. Here the first player's king is walled in by its
// own stones and its pawn has one step before a stone blocks it: two plies, whoever plays.
TEST(ArenaReferee, AStandstillIsADrawWhereItHappens) {
    TempDir dir;
    writeFormation(dir.path / "stuck.board", {{kinds::ChessKing, 1, 0, 8},
                                              {kinds::Stone, 1, 1, 8},
                                              {kinds::Stone, 1, 0, 7},
                                              {kinds::Stone, 1, 1, 7},
                                              {kinds::ChessPawn, 1, 6, 2},
                                              {kinds::Stone, 0, 6, 0},
                                              {kinds::ShogiKing, 0, 8, 0},
                                              {kinds::ShogiGold, 0, 2, 0}});
    FormationSet formations;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(formations.addFolder(dir.path, warnings, error)) << error;
    ArenaOptions o;
    o.a = choice("random");
    o.b = choice("greedy");
    o.games = 2;
    // Both games end at ply 2, once with each player first, so the standstill does not depend on
    // who plays.
    const auto records = runArena(o, formations);
    ASSERT_EQ(records.size(), 2u);
    for (const GameRecord& r : records) {
        EXPECT_EQ(r.end, GameEnd::Standstill) << "game " << r.index;
        EXPECT_EQ(r.winner, 0);
        EXPECT_EQ(r.plies, 2);
    }
    std::ostringstream report;
    printReport(report, o, formations, records, 1.0);
    // The report splits draws into ply cap and standstill, and names each stalled formation with
    // its count.
    EXPECT_NE(report.str().find("draws at the ply cap 0, by standstill 2 (stuck.board 2)"),
              std::string::npos)
        << report.str();
}

TEST(ArenaPlayers, GreedyTakesTheLastKing) {
    TempDir dir;
    const std::string file = writeKingInOne(dir.path / "k.board");
    const Position pos = positionOf(file);
    const std::vector<ActionCode> none;
    // A search by level and a search by move time must find the same single capture as the greedy
    // player.
    for (const std::string name : {"greedy", "level:5", "movetime:500"}) {
        auto player = makePlayer(choice(name), {});
        player->newGame(1);
        EXPECT_EQ(player->choose({file, none, pos}).code, kingInOneAction) << name;
    }
    EXPECT_GT(materialAfter(pos, kingInOneAction), materialAfter(pos, 1));
}

TEST(ArenaPlayers, ChoicesParseOrExplain) {
    // The number after the colon becomes value.
    EXPECT_EQ(choice("level:3").value, 3);
    EXPECT_EQ(choice("movetime:250").value, 250);
    const PlayerChoice command = choice("cmd:/usr/bin/engine --hash 16 'two words'");
    // Quotes are not honoured: 'two words' becomes two arguments with the quote marks kept.
    EXPECT_EQ(command.argv,
              (std::vector<std::string>{"/usr/bin/engine", "--hash", "16", "'two", "words'"}))
        << "split at spaces, no shell";
    // Levels 0 and 6 are refused on either side of the accepted 3 and 5. A movetime beyond 64-bit
    // range is refused, not wrapped, and a cmd with no program, even one of only spaces, is
    // refused. Every refusal fills error.
    for (const std::string bad : {"", "level:0", "level:6", "level:", "level:2x", "movetime:0",
                                  "movetime:99999999999999999999", "cmd:", "cmd:   ", "smart"}) {
        std::string error;
        EXPECT_FALSE(parsePlayerChoice(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(ArenaTally, IntervalAndEloOfAScore) {
    double low, high;
    // 50 out of 100 gives 0.404 to 0.596, about 0.096 either side of the score.
    wilsonInterval(0.5, 100, low, high);
    EXPECT_NEAR(low, 0.404, 0.001);
    EXPECT_NEAR(high, 0.596, 0.001);
    // A perfect 200 out of 200 keeps its upper bound at exactly 1.0, while the lower bound falls
    // to 0.981.
    wilsonInterval(1.0, 200, low, high);
    EXPECT_NEAR(low, 0.981, 0.001);
    EXPECT_EQ(high, 1.0);
    // 190.8 is 400·log10(0.75/0.25), and a score of 1.0 gives positive infinity rather than an
    // error.
    EXPECT_NEAR(eloOf(0.75), 190.8, 0.1);
    EXPECT_NEAR(eloOf(0.5), 0.0, 1e-9);
    EXPECT_TRUE(std::isinf(eloOf(1.0)) && eloOf(1.0) > 0);
    std::vector<GameRecord> records(4);
    // Winners 1, 1, 2 and 0 give A two wins, a loss and a draw.
    records[0].winner = 1, records[1].winner = 1, records[2].winner = 2, records[3].winner = 0;
    const ArenaSummary s = summarize(records);
    EXPECT_EQ(s.wins, 2);
    EXPECT_EQ(s.losses, 1);
    EXPECT_EQ(s.draws, 1);
    // The score counts a draw as half, (2 + 0.5)/4 = 0.625, while winRate counts only wins, 2/4.
    EXPECT_DOUBLE_EQ(s.score, 0.625);
    EXPECT_DOUBLE_EQ(s.winRate, 0.5);

    // The report names where a side was left without an action.
    FormationSet formations;
    std::string error;
    // Makes two generated formations from seed 5, so a record can point at index 1.
    ASSERT_TRUE(formations.addGenerated(2, 5, error)) << error;
    records[3].end = GameEnd::Standstill, records[3].formation = 1;
    records[0].end = GameEnd::KingTaken, records[1].end = GameEnd::KingTaken;
    records[2].end = GameEnd::KingTaken;
    std::ostringstream report;
    printReport(report, ArenaOptions{}, formations, records, 1.0);
    // Formation index 1 prints as balanced-2.board, so generated names count from 1.
    EXPECT_NE(report.str().find("by standstill 1 (balanced-2.board 1)\n"), std::string::npos)
        << report.str();
}

// Made-up formations: each side the mirror of the other, a king on each, repeatable by seed.
TEST(ArenaFormations, GeneratedFormationsAreBalancedWithKings) {
    FormationSet a, b;
    std::string error;
    // Makes eight formations from seed 42 twice, so the two sets can be compared one by one.
    ASSERT_TRUE(a.addGenerated(8, 42, error)) << error;
    ASSERT_TRUE(b.addGenerated(8, 42, error)) << error;
    ASSERT_EQ(a.all().size(), 8u);
    for (std::size_t i = 0; i < a.all().size(); ++i) {
        const Position& pos = a.all()[i].start;
        EXPECT_EQ(pos, b.all()[i].start) << "the same seed, the same formations";
        EXPECT_TRUE(pos.canBeDecided());
        EXPECT_EQ(pos.kings[FirstSide], 1);
        EXPECT_EQ(pos.kings[SecondSide], 1);
        EXPECT_EQ(pos.hands[FirstSide], pos.hands[SecondSide]);
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                // On the 9 by 9 board, row y mirrors row 8 - y: an empty square faces an empty
                // one, and a piece faces one of the same kind on the other side.
                const PieceByte p = pos.at(x, y), q = pos.at(x, 8 - y);
                ASSERT_EQ(p == 0, q == 0) << x << "," << y;
                if (!p) continue;
                EXPECT_EQ(piece_byte::kindCode(p), piece_byte::kindCode(q));
                EXPECT_NE(piece_byte::side(p), piece_byte::side(q));
            }
        // Reading the written file back gives the same position.
        EXPECT_EQ(positionOf(a.all()[i].file), pos) << "its file sets up the same position";
    }
    std::filesystem::path folder;
    {
        // The scope ends the set before the check below, so only its folder path outlives it.
        FormationSet passing;
        ASSERT_TRUE(passing.addGenerated(1, 1, error));
        folder = std::filesystem::path(passing.all()[0].file).parent_path();
        EXPECT_TRUE(std::filesystem::exists(folder));
    }
    EXPECT_FALSE(std::filesystem::exists(folder)) << "its folder goes with the set";
}

TEST(ArenaFormations, UnplayableFilesAreLeftOutWithAReason) {
    TempDir dir;
    // The a-, b- and c- prefixes give the order the warnings are expected in: b's first, then c's.
    writeKingInOne(dir.path / "a-playable.board");
    writeFormation(dir.path / "b-stuck.board",
                   {{kinds::Stone, 1, 0, 0}, {kinds::ChessKing, 0, 4, 0}});
    // This two-byte file draws the warning about its end marker.
    std::ofstream(dir.path / "c-short.board") << "xy";
    // A file without the .board ending is skipped with no warning, since only two warnings arrive
    // in all.
    std::ofstream(dir.path / "notes.txt") << "not a formation";
    FormationSet set;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(set.addFolder(dir.path, warnings, error));
    ASSERT_EQ(set.all().size(), 1u);
    EXPECT_EQ(set.all()[0].name, "a-playable.board");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("no legal action"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("end marker"), std::string::npos) << warnings[1];
    // A folder that does not exist is an error, not an empty set.
    EXPECT_FALSE(set.addFolder(dir.path / "missing", warnings, error));
}

}  // namespace
