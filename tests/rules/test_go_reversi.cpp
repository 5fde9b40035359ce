// Go captures and reversi turning, both across games.

#include "rules_fixture.h"

namespace {
// Hands the turn to side, closes the setup once if it is still open, then records and applies the
// drop. Forcing the turn lets a test drop for the same side repeatedly. A refused drop fails the
// ASSERT, which only leaves this helper, so the caller's later checks still run.
void drop(RulesMatch& m, int kind, int side, int x, int y) {
    m.setTurn(side);
    // Like a match: the setup ends before the first action.
    if (!m.board.pos.setupDone) m.endSetup();
    ASSERT_EQ(m.channel.recordAndApply(dropCode(kind, x, y)), std::nullopt);
}
}  // namespace

TEST(GoCapture, CornerStoneRemovedWithOneFlash) {
    RulesMatch m;
    // The corner stone has only two neighbours, (0,1) and (1,0); the placed stone and the drop
    // fill both, so the stone is removed with a single type-2 effect.
    m.put(100, 0, 0, 0);
    m.put(100, 1, 0, 1);
    drop(m, 100, 1, 1, 0);
    EXPECT_EQ(m.kindAt(0, 0), 0);
    EXPECT_EQ(m.hooks.effectsOfType(2), 1);
    EXPECT_EQ(m.hooks.effects.front(), std::make_tuple(0, 0, 2));
    EXPECT_EQ(m.board.handFirst.count(0), 63);
}

// The stone at (1,1) and the king at (2,1) form one group. Its six neighbours (0,1), (1,0), (2,0),
// (3,1), (2,2) and (1,2) are filled by five placed stones and the drop. The whole group goes, king
// included, so side 1 wins while its own king at (8,8) stands.
TEST(GoCapture, MixedGroupWithKingRemovedAndGameEnds) {
    RulesMatch m;
    m.put(100, 0, 1, 1);
    m.put(307, 0, 2, 1);
    m.put(307, 1, 8, 8);
    for (auto [x, y] : {Cell{0, 1}, {1, 0}, {2, 0}, {3, 1}, {2, 2}}) m.put(100, 1, x, y);
    drop(m, 100, 1, 1, 2);
    EXPECT_EQ(m.kindAt(1, 1), 0);
    EXPECT_EQ(m.kindAt(2, 1), 0);
    EXPECT_EQ(m.board.pos.running, 0);
    EXPECT_EQ(m.board.pos.winner, 1);
    EXPECT_EQ(m.hooks.notices, std::vector<std::string>{"先攻側の勝利！"});
    EXPECT_EQ(m.board.turn(), 0);
}

// This is the enclosure from the test above except that (3,1) holds a rook of the dropping side.
// The rook counts as a liberty, so neither piece is removed.
TEST(GoCapture, OwnPieceOfAnotherGameIsALiberty) {
    RulesMatch m;
    m.put(100, 0, 1, 1);
    m.put(307, 0, 2, 1);
    for (auto [x, y] : {Cell{0, 1}, {1, 0}, {2, 0}, {2, 2}}) m.put(100, 1, x, y);
    m.put(303, 1, 3, 1);  // a chess rook of the dropping side does not enclose
    drop(m, 100, 1, 1, 2);
    EXPECT_EQ(m.kindAt(1, 1), 100);
    EXPECT_EQ(m.kindAt(2, 1), 307);

    // The side-0 disc at (1,0) touches the side-1 disc at (0,0), the stone at (1,1) and the drop
    // at (2,0). The disc at (0,0) is not a go stone, so it leaves a liberty and the disc stays.
    RulesMatch r;
    r.put(200, 0, 1, 0);
    r.put(200, 1, 0, 0);
    r.put(100, 1, 1, 1);
    drop(r, 100, 1, 2, 0);
    EXPECT_EQ(r.kindAt(1, 0), 200);
}

TEST(GoCapture, NoSuicideRuleAndTwoGroupsAtOnce) {
    RulesMatch m;
    m.put(100, 0, 1, 0);
    m.put(100, 0, 0, 1);
    // The dropped stone ends with no free neighbour but is not removed. Each side-0 neighbour
    // still has a liberty: (1,0) keeps (2,0) and (1,1), and (0,1) keeps (1,1) and (0,2).
    drop(m, 100, 1, 0, 0);
    EXPECT_EQ(m.kindAt(0, 0), 100);
    EXPECT_EQ(m.kindAt(1, 0), 100);
    EXPECT_EQ(m.kindAt(0, 1), 100);

    // Two separate enclosed groups, left and right of (4, 0); one group touching twice.
    RulesMatch g;
    // The side-0 stone at (3,0) and the side-0 disc at (5,0) lose their last liberties to the same
    // drop at (4,0). Both are removed, one effect each.
    g.put(100, 0, 3, 0);
    g.put(100, 1, 2, 0);
    g.put(100, 1, 3, 1);
    g.put(200, 0, 5, 0);
    g.put(100, 1, 6, 0);
    g.put(100, 1, 5, 1);
    drop(g, 100, 1, 4, 0);
    EXPECT_EQ(g.kindAt(3, 0), 0);
    EXPECT_EQ(g.kindAt(5, 0), 0);
    EXPECT_EQ(g.hooks.effectsOfType(2), 2);

    RulesMatch t;  // an L-shaped group touching the drop cell (1, 1) on two sides
    // The group (0,0), (1,0), (0,1) touches the drop at (1,1) through two cells, and its other
    // liberties (2,0) and (0,2) are filled. All three are removed, with one effect per piece and
    // not one per contact. Three pieces remain: (2,0), (0,2) and the drop.
    t.put(100, 0, 1, 0);
    t.put(100, 0, 0, 0);
    t.put(100, 0, 0, 1);
    t.put(100, 1, 2, 0);
    t.put(100, 1, 0, 2);
    drop(t, 100, 1, 1, 1);
    EXPECT_EQ(t.pieceCount(), 3);
    EXPECT_EQ(t.hooks.effectsOfType(2), 3);
}

TEST(ReversiTurning, RunsOfAnyGameClosedByAnOwnDisc) {
    RulesMatch m;
    // Dropping at (2,4) closes an eastward run against the disc at (5,4). The stone at (3,4) and
    // the pawn at (4,4) change side but keep their kinds.
    m.put(200, 1, 5, 4);
    m.put(302, 0, 4, 4);
    m.put(100, 0, 3, 4);
    EXPECT_TRUE(m.dropMarks(200, 1).count({2, 4}));
    drop(m, 200, 1, 2, 4);
    EXPECT_EQ(m.sideAt(4, 4), 1);
    EXPECT_EQ(m.sideAt(3, 4), 1);
    EXPECT_EQ(m.kindAt(4, 4), 302);
    EXPECT_EQ(m.hooks.effectsOfType(2), 2);
}

TEST(ReversiTurning, WhatDoesNotClose) {
    struct Case {
        const char* name;
        std::vector<std::tuple<int, int, int, int>> pieces;
    };
    const Case cases[] = {
        {"closed by an own stone",
         {{100, 1, 5, 4}, {302, 0, 4, 4}, {100, 0, 3, 4}, {200, 1, 8, 8}}},
        {"runs to the edge", {{302, 0, 1, 4}, {200, 1, 8, 8}}},
        {"ends at an empty cell", {{302, 0, 3, 4}, {200, 1, 5, 4}, {200, 1, 8, 8}}},
        {"own disc right next to it", {{200, 1, 2, 3}, {200, 0, 8, 0}}},
    };
    // In every layout (2,4) must be unmarked. Dropping there anyway is still accepted, as drop()
    // asserts, and it turns nothing.
    for (const Case& c : cases) {
        RulesMatch m;
        for (auto [k, s, x, y] : c.pieces) m.put(k, s, x, y);
        Cells marks = m.dropMarks(200, 1);
        EXPECT_FALSE(marks.count({2, 4})) << c.name;
        drop(m, 200, 1, 2, 4);
        int turned = m.hooks.effectsOfType(2);
        EXPECT_EQ(turned, 0) << c.name;
    }
}

TEST(ReversiDropTargets, AnyEmptyCellWithoutAnOwnDisc) {
    RulesMatch m;
    m.put(200, 0, 4, 4);
    m.put(100, 1, 0, 0);
    // With no own disc on the board, any empty cell is a target: 81 cells minus the 2 occupied
    // gives 79.
    EXPECT_EQ(m.dropMarks(200, 1).size(), 79u);
    drop(m, 200, 1, 4, 5);
    EXPECT_EQ(m.hooks.effectsOfType(2), 0);
    // With an own disc on the board and nothing to turn anywhere, nothing is marked.
    EXPECT_EQ(m.dropMarks(200, 1), (Cells{{4, 3}}));
    // Once (4,3) is filled, no empty cell closes a run over the side-0 disc, and with an own disc
    // present that leaves no targets at all.
    m.put(100, 1, 4, 3);
    EXPECT_EQ(m.dropMarks(200, 1), Cells{});
}

TEST(ReversiTurning, TurningTheLastKingEndsTheMatch) {
    RulesMatch m;
    m.put(200, 1, 6, 0);
    m.put(407, 0, 5, 0);
    m.put(407, 1, 0, 8);
    // The drop at (4,0) closes the run over the side-0 king at (5,0) against the disc at (6,0).
    // The turned king leaves side 0 without one, so side 1 wins while its own king at (0,8)
    // stands.
    drop(m, 200, 1, 4, 0);
    EXPECT_EQ(m.sideAt(5, 0), 1);
    EXPECT_EQ(m.board.pos.running, 0);
    EXPECT_EQ(m.board.pos.winner, 1);
}
