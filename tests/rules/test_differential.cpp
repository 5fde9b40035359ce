// The old piece-tree rules against the Position core: perft counts and a random soak with legal
// and refused actions, compared after every action. KOLVARO_DIFF_ACTIONS sets the soak's length;
// KOLVARO_DIFF_PERFT=1 adds the old implementation's depth-3 perft of every table position.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>

#include "match/core/action_channel.h"
#include "match/core/legal_actions.h"
#include "match/core/match_board.h"
#include "perft_positions.h"
#include "pieces/piece_chess.h"
#include "pieces/piece_shogi.h"
#include "rules/actions.h"
#include "rules/play.h"

namespace {

// The two members point at each other: the board receives the channel's address when it is built,
// and the channel receives the board's address in the body. A copy would therefore still aim at
// the original, so an OldMatch is only used where it was built.
struct OldMatch {
    ActionChannel channel;
    MatchBoard board{&channel, nullptr, nullptr};
    explicit OldMatch(const std::vector<ActionCode>& setup)
    {
        // Set before any code is applied, since every code reaches the board through the channel.
        channel.board = &board;
        // Setup codes are applied one by one with their errors ignored, exactly as newPosition
        // does, so both sides see the same sequence even when a code is refused.
        for (ActionCode c : setup) {
            (void)channel.applyCode(c);
            // The scene shows its warning right after the setup, before any action.
            if (c == EndOfSetupCode) board.kingWarningShown = board.undecidable() ? 1 : 0;
        }
    }
};

// Builds the new-core position from the same setup codes, ignoring refusals as OldMatch does, so
// both implementations start from identical input.
Position newPosition(const std::vector<ActionCode>& setup)
{
    Position pos = Position::start();
    for (ActionCode c : setup) (void)applyCode(pos, c);
    return pos;
}

// The old board in the Position's terms; flags kept only where the rules read them.
Position asPosition(const MatchBoard& b)
{
    Position pos = Position::start();
    // Walks the cells as a flat index from 0 to 80 and casts that index straight to Square, so
    // both boards must share one cell numbering.
    for (int i = 0; i < 81; ++i) {
        const Piece* p = b.cells[static_cast<std::size_t>(i)].get();
        if (!p) continue;
        bool flag = false;
        // Only two old flags survive: a chess piece with subKind 2 that is still unmoved, and a
        // shogi piece with a nonzero promotedKind() that declined inside the zone. Every other old
        // flag is dropped, so it cannot cause a mismatch.
        if (auto c = dynamic_cast<const Piece_Chess*>(p)) flag = c->subKind == 2 && c->unmoved;
        if (auto s = dynamic_cast<const Piece_Shogi*>(p)) flag = s->promotedKind() && s->declinedInZone;
        pos.put(static_cast<Square>(i), piece_byte::make(p->kind(), p->side, flag));
    }
    // Copies all 16 hand entries of each side verbatim.
    for (int e = 0; e < 16; ++e) {
        pos.setHandCount(FirstSide, e, b.handFirst.counts[static_cast<std::size_t>(e)]);
        pos.setHandCount(SecondSide, e, b.handSecond.counts[static_cast<std::size_t>(e)]);
    }
    // Position::start() stands for the old turn value 1, and any other value is mapped to one
    // passTurn.
    if (b.turn != 1) pos.passTurn();
    pos.running = b.running;
    pos.winner = b.winner;
    return pos;
}

// Compares field by field through asPosition, so the hash is never compared with the old board's;
// the final check has the new position confirm its own hash and invariants. An ASSERT_ inside this
// void helper only returns from the helper, so the caller keeps running after a mismatch.
void expectSame(const MatchBoard& old, const Position& pos, const std::string& where)
{
    Position o = asPosition(old);
    ASSERT_EQ(o.cells, pos.cells) << where;
    ASSERT_EQ(o.hands, pos.hands) << where;
    ASSERT_EQ(o.toMove, pos.toMove) << where;
    ASSERT_EQ(o.running, pos.running) << where;
    ASSERT_EQ(o.winner, pos.winner) << where;
    ASSERT_TRUE(pos.isConsistent()) << where;
}

// Counts action sequences of exactly depth plies. Each child copies the position before playing.
// Depth 1 returns the list size without playing anything, so depth must be at least 1.
std::uint64_t newPerft(const Position& pos, int depth)
{
    // The list is local to each call, so the recursion never overwrites a parent's list while the
    // parent loops over it.
    ActionList list;
    legalActions(pos, list);
    if (depth == 1) return list.size();
    std::uint64_t n = 0;
    for (ActionCode c : list) {
        Position next = pos;
        play(next, c);
        n += newPerft(next, depth - 1);
    }
    return n;
}

// The old boards cannot be copied: every node is rebuilt from the setup and the line to it.
std::uint64_t oldPerft(const std::vector<ActionCode>& line, int depth)
{
    // Every node replays the whole line from scratch. For example, depth 3 from a position with 30
    // first actions and 900 two-ply lines builds 1 + 30 + 900 = 931 old boards.
    OldMatch m(line);
    std::vector<ActionCode> actions = legalActions(m.board);
    if (depth == 1) return actions.size();
    std::uint64_t n = 0;
    for (ActionCode c : actions) {
        // Each child extends its own copy of the line, leaving the parent's line intact for the
        // siblings that follow.
        std::vector<ActionCode> next = line;
        next.push_back(c);
        n += oldPerft(next, depth - 1);
    }
    return n;
}

}  // namespace

TEST(Differential, PerftOldEqualsNew)
{
    // Only the presence of the variable is tested, so any value, even 0, turns on the third ply.
    const bool deep = std::getenv("KOLVARO_DIFF_PERFT") != nullptr;
    for (const PerftPosition& p : perftPositions()) {
        // The new position is built once and reused for every depth because newPerft copies before
        // playing; the old side is rebuilt from the setup inside oldPerft.
        Position pos = newPosition(p.setup);
        for (int depth = 1; depth <= (deep ? 3 : 2); ++depth) {
            std::uint64_t oldCount = oldPerft(p.setup, depth);
            std::uint64_t newCount = newPerft(pos, depth);
            EXPECT_EQ(oldCount, newCount) << p.name << " depth " << depth;
            if (deep) std::printf("%s depth %d: old %llu new %llu\n", p.name.c_str(), depth,
                                  (unsigned long long)oldCount, (unsigned long long)newCount);
        }
    }
}

TEST(Differential, RandomActionsAgreeAfterEveryAction)
{
    // An unset variable gives 20000 actions. atol of a non-number gives 0, so the loop below does
    // not run at all.
    const char* env = std::getenv("KOLVARO_DIFF_ACTIONS");
    const long target = env ? std::atol(env) : 20000;
    // The fixed seed makes the setups, the choices and the random codes the same on every run.
    std::mt19937 rng(20261215);
    // actions counts every code tried, whether checked, refused or unchecked. The other counters
    // only feed the summary line at the end.
    long actions = 0, refused = 0, unchecked = 0, games = 0, decided = 0, mended = 0;
    while (actions < target) {
        std::vector<ActionCode> setup = randomSetupCodes(rng);
        // Kept on the heap and rebuilt per game, so the channel-board pointer pair stays where it
        // was made.
        auto old = std::make_unique<OldMatch>(setup);
        Position pos = newPosition(setup);
        ++games;
        // A setup on which the two sides disagree about whether the match can be decided is
        // skipped before any comparison. It adds to games and mended but contributes no actions.
        if (old->board.undecidable() != !pos.canBeDecided()) {
            // A king placed and then overwritten: the old flags still call the side crowned.
            ++mended;
            continue;
        }
        expectSame(old->board, pos, "setup");
        // A game lasts at most 300 plies, and the action target can also stop it mid-game.
        for (int ply = 0; ply < 300 && actions < target; ++ply) {
            std::vector<ActionCode> oldList = legalActions(old->board);
            ActionList list;
            legalActions(pos, list);
            // The two generators must produce the same codes in the same order, not merely the
            // same set.
            ASSERT_EQ(oldList, std::vector<ActionCode>(list.begin(), list.end())) << "game " << games << " ply " << ply;
            ActionCode code;
            // Rolls 0-6 pick a listed action when the list is non-empty. Rolls 7-8, and rolls 0-6
            // on an empty list, take a random number. Roll 9 sends an unchecked code.
            const unsigned roll = rng() % 10;
            if (roll < 7 && !list.empty()) {
                code = list[rng() % list.size()];
            } else if (roll < 9) {
                // Random digits, mostly refused.
                code = static_cast<ActionCode>(rng() % 100000000);
                // One time in three the random number is replaced by a code built from the same
                // three parts as the unchecked branch below, with any of 1000 middle values.
                if (rng() % 3 == 0) code = static_cast<ActionCode>((rng() % 2) * 10000000 + (rng() % 1000) * 10000 + rng() % 10000);
            } else {
                // An unchecked code straight to the appliers, as tools may send.
                code = static_cast<ActionCode>((rng() % 2) * 10000000 + (rng() % 2 ? 0 : (rng() % 23 ? piece_byte::kindOfIndex[rng() % 23] : 0)) * 10000 + rng() % 10000);
                // Both appliers run without checkPlayCode first. Their returned errors must match,
                // and the boards must still agree whether the code was applied or refused.
                auto oldError = old->channel.applyCode(code);
                PlayOutcome outcome;
                auto newError = applyCode(pos, code, &outcome);
                ASSERT_EQ(oldError, newError) << code;
                ++actions;
                ++unchecked;
                expectSame(old->board, pos, "unchecked " + std::to_string(code));
                continue;
            }
            // A non-empty verdict means the code is refused; neither board is then touched and the
            // ply moves on.
            auto oldVerdict = checkPlayCode(old->board, code);
            auto newVerdict = checkPlayCode(pos, code);
            ASSERT_EQ(oldVerdict, newVerdict) << code;
            ++actions;
            if (oldVerdict) {
                ++refused;
                continue;
            }
            (void)old->channel.applyCode(code);
            play(pos, code);
            expectSame(old->board, pos, "after " + std::to_string(code));
            // A decided game ends here, and the outer loop starts a fresh random setup.
            if (!pos.running) {
                ++decided;
                break;
            }
        }
    }
    std::printf("differential: %ld actions (%ld refused, %ld unchecked) in %ld games, %ld decided, %ld setups mended\n",
                actions, refused, unchecked, games, decided, mended);
}
