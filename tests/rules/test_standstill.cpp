// A side to move without a legal action ends the match as a draw by standstill: after a Move or
// Drop, at the end of the setup, with or without kings; and a king taken is still a win.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "formations/core/board_file.h"
#include "rules/play.h"
#include "tests/rules/perft_positions.h"
#include "tests/rules/rules_fixture.h"

namespace {

using namespace kinds;

// Empties both hands (a fresh board holds 64 stones and 64 discs each).
void emptyHands(RulesMatch& m) {
    for (int side = 0; side < 2; ++side)
        for (int e = 0; e < handEntryCount; ++e) m.pos.setHandCount(Side(side), e, 0);
}

// The first player's chess king in the corner, walled in by its own stones: no move, and with
// an empty hand no drop. The second player's shogi king and pawn can always act.
void walledFirstKing(RulesMatch& m) {
    emptyHands(m);
    m.put(ChessKing, 1, 0, 0);
    for (auto [x, y] : {std::pair{1, 0}, {0, 1}, {1, 1}}) m.put(Stone, 1, x, y);
    m.put(ShogiKing, 0, 8, 8);
    m.put(ShogiPawn, 0, 6, 2);
}

PlayOutcome playCode(RulesMatch& m, ActionCode code) {
    PlayOutcome out;
    EXPECT_FALSE(checkPlayCode(m.pos, code)) << code;
    EXPECT_FALSE(applyCode(m.pos, code, &out)) << code;
    return out;
}

}  // namespace

TEST(Standstill, AfterAnActionTheSideWithoutAnActionDraws) {
    RulesMatch m;
    walledFirstKing(m);
    m.setTurn(0);
    m.endSetup();
    ASSERT_TRUE(m.board.running());
    const PlayOutcome out = playCode(m, encodeCode(Move, 0, 6, 2, 6, 3));
    EXPECT_TRUE(out.ended);
    EXPECT_TRUE(out.standstill);
    EXPECT_EQ(out.winner, 0);
    const Position& pos = m.board.pos;
    EXPECT_TRUE(pos.standsStill());
    EXPECT_FALSE(pos.running);
    EXPECT_EQ(pos.winner, 0);
    EXPECT_EQ(pos.toMove, FirstSide);  // the side that has no action
    // Nothing may be played after the end, by either side.
    EXPECT_EQ(checkPlayCode(pos, encodeCode(Move, 0, 8, 8, 7, 7)), CodeError::MatchDecided);
}

TEST(Standstill, AtTheEndOfTheSetup) {
    // The first player moves first and cannot: the match is over before its first action, as a
    // stream of setup codes (a board file, the peer) makes it.
    RulesMatch m;
    walledFirstKing(m);
    PlayOutcome out;
    ASSERT_FALSE(applyCode(m.pos, EndOfSetupCode, &out));
    EXPECT_TRUE(out.ended);
    EXPECT_TRUE(out.standstill);
    EXPECT_TRUE(m.board.pos.standsStill());
    // A match read from a formation file queues it as an event, for the scene's next frame.
    RulesMatch walled;
    walledFirstKing(walled);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("kolvaro-standstill-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ".board");
    const std::array<int, 16> none{};
    platform::WriteFailure failure;
    ASSERT_TRUE(writeBoardFile(file, none, none, walled.pos.cells, &failure)) << failure.english();
    Match viaMatch;
    EXPECT_EQ(viaMatch.startFromFile(file).status, SetupStatus::Complete);
    std::filesystem::remove(file);
    EXPECT_TRUE(viaMatch.position().standsStill());
    std::vector<MatchEvent::Kind> kinds;
    while (std::optional<MatchEvent> event = viaMatch.nextEvent()) kinds.push_back(event->kind);
    EXPECT_EQ(kinds, (std::vector<MatchEvent::Kind>{MatchEvent::Kind::SetupEnded,
                                                    MatchEvent::Kind::Standstill}));
}

TEST(Standstill, AMatchWithoutKingsEndsToo) {
    // No king on either side: never a winner, but it can stand still.
    RulesMatch m;
    emptyHands(m);
    m.put(Stone, 1, 0, 0);
    m.put(ShogiPawn, 0, 6, 2);
    m.setTurn(0);
    m.endSetup();
    ASSERT_FALSE(m.board.pos.canBeDecided());
    const PlayOutcome out = playCode(m, encodeCode(Move, 0, 6, 2, 6, 3));
    EXPECT_TRUE(out.standstill);
    EXPECT_TRUE(m.board.pos.standsStill());
}

TEST(Standstill, AKingTakenIsAWinEvenWhenTheLoserCouldNotAct) {
    RulesMatch m;
    emptyHands(m);
    m.put(ChessKing, 1, 0, 0);
    m.put(ShogiKing, 0, 8, 8);
    m.put(ShogiRook, 0, 0, 5);
    m.setTurn(0);
    m.endSetup();
    const PlayOutcome out = playCode(m, encodeCode(Move, 0, 0, 5, 0, 0));
    EXPECT_TRUE(out.ended);
    EXPECT_FALSE(out.standstill);
    EXPECT_EQ(out.winner, 2);
    EXPECT_FALSE(m.board.pos.standsStill());
}

// The positions that keep a match running by their last possible action: each check of the
// quick test must find it, not only the first.
TEST(Standstill, TheOnlyActionLeftKeepsTheMatchRunning) {
    struct Case {
        const char* name;
        void (*add)(RulesMatch&);  // gives the walled-in first player exactly one kind of action
    };
    const Case cases[] = {
        {"a stone in hand",
         [](RulesMatch& m) { m.pos.setHandCount(FirstSide, handEntryForKind(Stone), 1); }},
        {"a piece that can move", [](RulesMatch& m) { m.put(ChessRook, 1, 4, 4); }},
        {"a disc, before any disc stands",
         [](RulesMatch& m) { m.pos.setHandCount(FirstSide, handEntryForKind(Disc), 1); }},
        {"a disc that turns something",
         [](RulesMatch& m) {
             m.put(Disc, 1, 4, 4);
             m.put(ShogiGold, 0, 4, 5);
             m.pos.setHandCount(FirstSide, handEntryForKind(Disc), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RulesMatch m;
        walledFirstKing(m);
        c.add(m);
        m.setTurn(0);
        m.endSetup();
        const PlayOutcome out = playCode(m, encodeCode(Move, 0, 6, 2, 6, 3));
        EXPECT_FALSE(out.ended);
        EXPECT_TRUE(m.board.running());
        EXPECT_TRUE(hasLegalAction(m.board.pos));
    }
    // A disc in hand that would turn nothing, once an own disc stands, is no action.
    RulesMatch m;
    walledFirstKing(m);
    m.put(Disc, 1, 4, 4);
    m.pos.setHandCount(FirstSide, handEntryForKind(Disc), 3);
    m.setTurn(0);
    m.endSetup();
    EXPECT_TRUE(playCode(m, encodeCode(Move, 0, 6, 2, 6, 3)).standstill);
}

// In every position of random games, from the hand-made positions of the action counts and from
// random formations (half of them with empty hands): a running match has a legal action, and a
// match that ended in a standstill truly had none.
TEST(Standstill, DeclaredExactlyWhenTheActionListIsEmpty) {
    std::mt19937 rng(7);
    std::vector<std::vector<ActionCode>> setups;
    for (const PerftPosition& p : perftPositions()) setups.push_back(p.setup);
    for (int i = 0; i < 200; ++i) {
        std::vector<ActionCode> setup = randomSetupCodes(rng);
        // Every other one with empty hands: only what stands on the board may act.
        for (int entry = 0; i % 2 && entry < handEntryCount; ++entry)
            for (std::uint8_t side : {0, 1})
                setup.insert(setup.end() - 1, setHandCountCode(entry, 0, side));
        setups.push_back(setup);
    }
    ActionList list;
    int standstills = 0;
    for (std::size_t s = 0; s < setups.size(); ++s) {
        for (int game = 0; game < 10; ++game) {
            Position pos = Position::start();
            for (ActionCode code : setups[s]) play(pos, code);
            for (int ply = 0; ply < 300 && pos.running; ++ply) {
                legalActions(pos, list);
                ASSERT_FALSE(list.empty()) << "setup " << s << " ply " << ply;
                play(pos,
                     list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(rng)]);
            }
            if (!pos.standsStill()) continue;
            ++standstills;
            Position reopened = pos;
            reopened.running = 1;
            legalActions(reopened, list);
            ASSERT_TRUE(list.empty()) << "setup " << s << ": a standstill with an action";
        }
    }
    EXPECT_GT(standstills, 10);
}
