// The Position value: its hash, its invariants, when a match can be decided, and that the move
// generator and play never allocate.

#include <gtest/gtest.h>

#include <random>

#include "perft_positions.h"
#include "rules/actions.h"
#include "rules/play.h"

#include "tests/support/counting_new.h"

namespace {

// A refused code is a non-fatal failure, and the remaining setup codes are still applied.
Position fromSetup(const std::vector<ActionCode>& setup) {
    Position pos = Position::start();
    for (ActionCode code : setup) EXPECT_FALSE(applyCode(pos, code)) << code;
    return pos;
}

}  // namespace

TEST(Position, HashFollowsEveryChangeAndCoversTurnFlagsAndHands) {
    // hash must equal a freshly computed one. It must also differ when only the side to move, one
    // hand count, or a pawn's flag differs. Flipping a single bit of the stored hash makes
    // isConsistent fail.
    Position a = Position::start();
    EXPECT_EQ(a.hash, a.freshHash());
    Position b = a;
    b.passTurn();
    EXPECT_NE(a.hash, b.hash) << "side to move";
    b = a;
    b.addHandCount(SecondSide, 3, 1);
    EXPECT_NE(a.hash, b.hash) << "hands";
    b = a;
    a.put(makeSquare(2, 6), piece_byte::make(kinds::ChessPawn, FirstSide, true));
    b.put(makeSquare(2, 6), piece_byte::make(kinds::ChessPawn, FirstSide, false));
    EXPECT_NE(a.hash, b.hash) << "a pawn that has moved is another position";
    EXPECT_TRUE(a.isConsistent());
    b.hash ^= 1;
    EXPECT_FALSE(b.isConsistent());
}

TEST(Position, RandomGamesKeepTheInvariantsAndTheHash) {
    // Seed 99 replays the same 40 games. Each game stops after 200 plies, when the match ends, or
    // when no action is listed.
    std::mt19937 rng(99);
    ActionList list;
    for (int game = 0; game < 40; ++game) {
        Position pos = fromSetup(randomSetupCodes(rng));
        for (int ply = 0; ply < 200 && pos.running; ++ply) {
            legalActions(pos, list);
            if (list.empty()) break;
            play(pos, list[rng() % list.size()]);
            ASSERT_TRUE(pos.isConsistent()) << "game " << game << " ply " << ply;
        }
    }
}

TEST(Position, OnlyTheKingsStandingAtTheEndOfTheSetupDecide) {
    struct Case {
        const char* name;
        std::vector<ActionCode> setup;
        bool decidable;
    };
    const Case cases[] = {
        {"both kings", {placeCode(307, 1, 4, 8), placeCode(407, 0, 4, 0), EndOfSetupCode}, true},
        {"second has none", {placeCode(307, 1, 4, 8), EndOfSetupCode}, false},
        // A king placed and then replaced on its cell leaves the side without one.
        {"king overwritten",
         {placeCode(307, 1, 4, 8), placeCode(407, 0, 4, 0), placeCode(302, 0, 4, 0),
          EndOfSetupCode},
         false},
        {"king emptied by an unknown kind",
         {placeCode(307, 1, 4, 8), placeCode(407, 0, 4, 0), placeCode(150, 0, 4, 0),
          EndOfSetupCode},
         false},
        {"king placed late",
         {placeCode(307, 1, 4, 8), placeCode(302, 0, 4, 0), placeCode(407, 0, 4, 0),
          EndOfSetupCode},
         true},
    };
    for (const Case& c : cases) {
        // canBeDecided looks only at the kings standing when the setup ends. A king later
        // overwritten or emptied does not count, while one placed after another piece on the same
        // cell does.
        Position pos = fromSetup(c.setup);
        EXPECT_EQ(pos.canBeDecided(), c.decidable) << c.name;
        // An action of the first player: an undecidable match goes on although a side has no
        // king (before the mend a crafted file ended here), a decidable one goes on as both
        // kings stand.
        play(pos, dropCode(100, 0, 4));
        EXPECT_EQ(pos.running, 1) << c.name;
        EXPECT_EQ(pos.winner, 0) << c.name;
    }
}

TEST(Position, TakingTheLastKingEndsADecidableMatch) {
    // The side-1 rook at (4,5) takes the only side-0 king at (4,0). play reports the end and the
    // winner. Afterwards no action is listed and any play code is refused as MatchDecided.
    Position pos = fromSetup({placeCode(307, 1, 4, 8), placeCode(303, 1, 4, 5),
                              placeCode(407, 0, 4, 0), EndOfSetupCode});
    PlayOutcome out = play(pos, moveCode(0, 4, 5, 4, 0));
    EXPECT_TRUE(out.ended);
    EXPECT_EQ(out.winner, 1);
    EXPECT_EQ(pos.running, 0);
    EXPECT_EQ(pos.winner, 1);
    ActionList list;
    legalActions(pos, list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(checkPlayCode(pos, dropCode(100, 0, 0)), CodeError::MatchDecided);
}

TEST(Position, LegalActionsAndPlayAllocateNothing) {
    std::mt19937 rng(5);
    ActionList list;
    long calls = 0;
    for (int game = 0; game < 20; ++game) {
        Position pos = fromSetup(randomSetupCodes(rng));
        for (int ply = 0; ply < 100; ++ply) {
            // Counting is switched on only around legalActions, play and isLegal, so building the
            // setup and gtest's own work are not counted.
            countingNew::count = 0;
            countingNew::on = true;
            legalActions(pos, list);
            if (!list.empty()) {
                play(pos, list[rng() % list.size()]);
                (void)isLegal(pos, list[0]);
            }
            countingNew::on = false;
            ASSERT_EQ(countingNew::count.load(), 0) << "game " << game << " ply " << ply;
            ++calls;
            // A game stops when nothing is listed or the match ends. The final check demands more
            // than 100 counted calls, so stopping early everywhere cannot pass unnoticed.
            if (list.empty() || !pos.running) break;
        }
    }
    EXPECT_GT(calls, 100);
}
