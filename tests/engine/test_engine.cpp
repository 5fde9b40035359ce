// The computer player: tactics it must find at a short budget, legal actions in every position
// of a random sweep at every level, and a search that ends promptly when asked to stop.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "engine/engine_worker.h"
#include "engine/levels.h"
#include "engine/search.h"
#include "rules/actions.h"
#include "rules/play.h"
#include "tests/rules/perft_positions.h"
#include "tests/support/search_stop.h"

namespace {

using namespace kinds;

// A formation built by hand: every hand count 0 unless named, then pieces.
class Formation {
public:
    Formation() {
        for (std::uint8_t side : {1, 0})
            for (int e = 0; e < handEntryCount; ++e) apply(setHandCountCode(e, 0, side));
    }
    Formation& hand(int side, int kind, int count) {
        apply(setHandCountCode(handEntryForKind(kind), count, static_cast<std::uint8_t>(side)));
        return *this;
    }
    Formation& put(int kind, int side, int x, int y) {
        apply(placeCode(kind, static_cast<std::uint8_t>(side), x, y));
        return *this;
    }
    Position done() {
        apply(EndOfSetupCode);
        return pos;
    }

private:
    void apply(ActionCode code) { EXPECT_FALSE(applyCode(pos, code)) << code; }
    Position pos = Position::start();
};

// True when the side to move could remove the other side's last king with one action.
bool canWinNow(const Position& pos) {
    ActionList list;
    legalActions(pos, list);
    for (ActionCode code : list) {
        Position next = pos;
        PlayOutcome out = play(next, code);
        if (out.ended && out.winner == (pos.toMove == FirstSide ? 1 : 2)) return true;
    }
    return false;
}

enum class Expect { WinsNow, KeepsItsKing };

struct Tactic {
    const char* name;
    Position pos;
    Expect expect;
};

// The first player moves in every case; the second's kings stand near the top (y 0).
std::vector<Tactic> tactics() {
    return {
        {"chess capture of the last king, past a queen",
         Formation()
             .put(ChessKing, 1, 8, 8)
             .put(ChessRook, 1, 4, 5)
             .put(ChessBishop, 1, 2, 7)
             .put(ChessKing, 0, 4, 0)
             .put(ChessQueen, 0, 0, 5)
             .done(),
         Expect::WinsNow},
        {"shogi capture of the last king, past a queen",
         Formation()
             .put(ShogiKing, 1, 4, 8)
             .put(ShogiGold, 1, 4, 1)
             .put(ShogiKing, 0, 4, 0)
             .put(ChessQueen, 0, 5, 1)
             .done(),
         Expect::WinsNow},
        {"go enclosure of a lone king in the corner",
         Formation()
             .hand(1, Stone, 3)
             .put(ChessKing, 1, 8, 8)
             .put(ChessKnight, 1, 5, 5)
             .put(Stone, 1, 1, 0)
             .put(ShogiKing, 0, 0, 0)
             .put(ChessQueen, 0, 6, 3)
             .done(),
         Expect::WinsNow},
        {"reversi turn of the last king",
         Formation()
             .hand(1, Disc, 2)
             .put(ChessKing, 1, 8, 8)
             .put(Disc, 1, 4, 5)
             .put(ChessKing, 0, 4, 4)
             .put(ShogiRook, 0, 0, 2)
             .done(),
         Expect::WinsNow},
        {"a stone drop encloses the king with its guard",
         Formation()
             .hand(1, Stone, 1)
             .hand(1, ShogiRook, 1)
             .put(ShogiKing, 1, 8, 8)
             .put(Stone, 1, 1, 0)
             .put(Stone, 1, 1, 1)
             .put(ShogiKing, 0, 0, 0)
             .put(ShogiPawn, 0, 0, 1)
             .put(ShogiGold, 0, 6, 1)
             .done(),
         Expect::WinsNow},
        {"a pawn takes the king on the last row and chooses its kind",
         Formation()
             .put(ChessKing, 1, 8, 8)
             .put(ChessPawn, 1, 3, 1)
             .put(ShogiKing, 0, 4, 0)
             .put(ShogiRook, 0, 0, 0)
             .done(),
         Expect::WinsNow},
        {"a shogi pawn promotes into the zone onto the king",
         Formation()
             .put(ShogiKing, 1, 8, 8)
             .put(ShogiPawn, 1, 2, 3)
             .put(ShogiKing, 0, 2, 2)
             .put(ShogiGold, 0, 7, 1)
             .done(),
         Expect::WinsNow},
        {"the king steps out of a rook's file instead of taking a queen",
         Formation()
             .put(ShogiKing, 1, 4, 8)
             .put(ChessRook, 1, 0, 7)
             .put(ChessRook, 0, 4, 1)
             .put(ChessQueen, 0, 0, 2)
             .put(ChessKing, 0, 8, 0)
             .done(),
         Expect::KeepsItsKing},
        {"a stone is not dropped beside its own enclosed king",
         Formation()
             .hand(0, Stone, 2)
             .hand(1, Stone, 2)
             .hand(1, ChessQueen, 1)
             .put(ShogiKing, 1, 0, 8)
             .put(Stone, 0, 1, 8)
             .put(ChessKing, 0, 8, 0)
             .put(ChessQueen, 0, 8, 4)
             .done(),
         Expect::KeepsItsKing},
        {"a disc run onto the king is closed by a drop of its own",
         Formation()
             .hand(0, Disc, 2)
             .hand(1, ShogiPawn, 1)
             .put(ChessKing, 1, 4, 7)
             .put(Disc, 0, 4, 8)
             .put(ChessKing, 0, 8, 0)
             .put(ChessRook, 0, 0, 3)
             .done(),
         Expect::KeepsItsKing},
    };
}

TEST(EngineTactics, FindsEachAtAShortBudget) {
    for (const Tactic& t : tactics()) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(t.pos.running);
        ASSERT_TRUE(t.pos.canBeDecided());
        ASSERT_EQ(t.pos.toMove, FirstSide);
        if (t.expect == Expect::KeepsItsKing) {
            // The case is only fair if the threat is real and a defence exists.
            Position passed = t.pos;
            passed.passTurn();
            ASSERT_TRUE(canWinNow(passed)) << "no threat to defend against";
        } else {
            ASSERT_TRUE(canWinNow(t.pos));
        }
        engine::Searcher searcher(4);
        engine::Limits limits;
        limits.maxDepth = 4;
        limits.movetimeMs = 5000;
        const engine::Result result = searcher.search(t.pos, limits);
        ASSERT_TRUE(isLegal(t.pos, result.best)) << result.best;
        Position next = t.pos;
        const PlayOutcome out = play(next, result.best);
        if (t.expect == Expect::WinsNow) {
            EXPECT_TRUE(out.ended && out.winner == 1) << "played " << result.best;
            EXPECT_GE(result.score, engine::MateBound);
        } else {
            EXPECT_TRUE(next.running) << "played " << result.best;
            EXPECT_FALSE(canWinNow(next)) << "played " << result.best << ", the king falls next";
        }
    }
}

// Every level plays the winning action when there is one; only level 1's deliberate random
// action may miss it.
TEST(EngineLevels, LevelsTwoToFiveTakeAKingWhenTheyCan) {
    const Position pos = tactics()[0].pos;
    for (int level = 2; level <= 5; ++level) {
        SCOPED_TRACE(level);
        engine::Searcher searcher(4);
        std::mt19937 rng(static_cast<std::uint32_t>(level));
        for (int i = 0; i < 5; ++i) {
            const ActionCode code = engine::playLevel(searcher, pos, level, rng);
            Position next = pos;
            EXPECT_TRUE(play(next, code).ended) << code;
        }
    }
}

// Random formations (all kinds, hands, with and without kings), played on by the engine
// against random actions: the engine's action is legal in every position, at every level, and
// "none" exactly when the side to move has no legal action.
TEST(EngineSweep, EveryActionIsLegal) {
#if defined(__SANITIZE_ADDRESS__)
    constexpr int games = 12;  // the sanitizer build is many times slower; the same kind of sweep
#else
    constexpr int games = 40;
#endif
    std::mt19937 rng(20261215);
    engine::Searcher searcher(4);
    int searched = 0, decided = 0;
    ActionList list;
    for (int game = 0; game < games; ++game) {
        Position pos = Position::start();
        for (ActionCode code : randomSetupCodes(rng)) (void)applyCode(pos, code);
        for (int ply = 0; ply < 16; ++ply) {
            legalActions(pos, list);
            engine::Limits limits;
            limits.maxDepth = 3;
            limits.maxNodes = 1500;
            const engine::Result result = searcher.search(pos, limits);
            ++searched;
            if (list.empty()) {
                EXPECT_EQ(result.best, engine::NoAction) << "game " << game;
                decided += !pos.running;
                break;
            }
            ASSERT_TRUE(isLegal(pos, result.best)) << "game " << game << ": " << result.best;
            for (int level = 1; level <= 5; ++level) {
                const ActionCode chosen = engine::chooseForLevel(pos, result, level, rng);
                ASSERT_TRUE(isLegal(pos, chosen)) << "level " << level << ": " << chosen;
            }
            // The engine's action on even plies, a random one on odd plies.
            play(pos, ply % 2 ? list[rng() % list.size()] : result.best);
        }
    }
    EXPECT_GT(searched, games * 5);
    EXPECT_GT(decided, games / 8) << "the sweep should reach decided matches too";
}

// A search with no limit but a far node bound ends once the stop flag is set, with a legal
// action. "Within 50 ms" is counted in the nodes it visits after the flag, so neither a busy
// machine nor a thread waiting for a core can fail or pass it.
TEST(EngineStop, TheFlagEndsASearchWithinFiftyMilliseconds) {
    const Position pos = tactics()[7].pos;
    engine::Searcher searcher(4);
    std::atomic<bool> stop{false}, ended{false};
    engine::Limits limits;
    limits.maxNodes = 3'000'000;  // ends a search that never looks at its flag
    engine::Result result;
    std::thread worker([&] {
        result = searcher.search(pos, limits, &stop);
        ended = true;
    });
    // Well into the search, past its first iterations.
    while (searcher.nodesSearched() < 20'000 && !ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(ended) << "the search ended before it was stopped";
    stop = true;
    const std::uint64_t atStop = searcher.nodesSearched();
    worker.join();
    EXPECT_LE(searcher.nodesSearched() - atStop, searchstop::nodesWithinFiftyMs);
    EXPECT_TRUE(isLegal(pos, result.best));
}

TEST(EngineWorker, StopEndsTheSearchAndDropsItsResult) {
    const Position pos = tactics()[7].pos;
    engine::EngineWorker worker;
    worker.startBest(pos, 60000);
    ASSERT_TRUE(searchstop::waitUntilInSearch(worker));
    EXPECT_TRUE(worker.busy());
    EXPECT_FALSE(worker.poll().has_value());
    const auto asked = std::chrono::steady_clock::now();
    worker.stop();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - asked)
                  .count(),
              50);
    EXPECT_FALSE(worker.busy());
    // The thread leaves the search (a 60 s budget) within a few nodes once it has a core, and
    // its result is gone.
    EXPECT_TRUE(searchstop::leftPromptly(worker));
    EXPECT_FALSE(worker.poll().has_value());
}

TEST(EngineWorker, AFinishedSearchIsTakenOnceAndANewStartReplacesARunningOne) {
    const Position pos = tactics()[0].pos;
    engine::EngineWorker worker;
    worker.startBest(pos, 60000);  // replaced at once by the level search below
    worker.startLevel(pos, 3, 7);
    std::optional<ActionCode> got;
    for (int i = 0; i < 500 && !got; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        got = worker.poll();
    }
    ASSERT_TRUE(got.has_value());
    Position next = pos;
    EXPECT_TRUE(play(next, *got).ended);
    EXPECT_FALSE(worker.poll().has_value());
    EXPECT_FALSE(worker.busy());
}

TEST(EngineWorker, NoActionWhenTheSideCannotMove) {
    Position pos = Formation().put(ShogiKing, 1, 4, 4).put(ShogiKing, 0, 0, 0).done();
    // Walled in by its own stones, with nothing in hand: the first player cannot act.
    pos = Formation()
              .put(Stone, 1, 0, 7)
              .put(Stone, 1, 1, 8)
              .put(Stone, 1, 1, 7)
              .put(ShogiLance, 1, 0, 8)
              .put(ShogiKing, 0, 8, 0)
              .done();
    ActionList list;
    legalActions(pos, list);
    ASSERT_TRUE(list.empty());
    engine::EngineWorker worker;
    worker.startLevel(pos, 1, 1);
    std::optional<ActionCode> got;
    for (int i = 0; i < 300 && !got; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        got = worker.poll();
    }
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, engine::NoAction);
}

}  // namespace
