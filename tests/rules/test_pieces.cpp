// Piece bytes, sprites and the movement of chess and shogi pieces.

#include "rules_fixture.h"

// For every kind from -5 to 999, indexOfKind is nonzero and isKnownKind is true exactly for the 22
// listed kinds. Each known kind must round-trip its kind and side through make for both sides.
TEST(PieceBytes, KnowExactlyTheKindTable) {
    std::vector<int> known = {100, 200, 302, 303, 304, 305, 306, 307, 400, 401, 402,
                              403, 404, 405, 406, 407, 408, 409, 410, 411, 413, 414};
    for (int kind = -5; kind < 1000; ++kind) {
        bool expected = std::find(known.begin(), known.end(), kind) != known.end();
        ASSERT_EQ(piece_byte::indexOfKind(kind) != 0, expected) << kind;
        ASSERT_EQ(isKnownKind(kind), expected) << kind;
        if (expected) {
            for (int side : {0, 1}) {
                const PieceByte b = piece_byte::make(kind, side);
                EXPECT_EQ(piece_byte::kindCode(b), kind);
                EXPECT_EQ(piece_byte::side(b), side);
            }
        }
    }
    // freshPiece sets the flag for a new chess pawn but leaves it clear for kind 400.
    const PieceByte pawn = freshPiece(302, SecondSide);
    EXPECT_TRUE(piece_byte::flag(pawn)) << "a new chess pawn has not moved yet";
    EXPECT_EQ(piece_byte::side(pawn), SecondSide);
    EXPECT_FALSE(piece_byte::flag(freshPiece(400, FirstSide)));
}

// spriteIndexOf depends on kind, side and the board's flipped view. Some kinds change cell when
// the view is flipped, such as 407 side 0 going from 47 to 31; others keep it, such as 307 side 0
// giving 15 both ways.
TEST(PieceSprites, CellsPerKindSideAndView) {
    struct Case {
        int kind, side;
        bool flipped;
        int cell;
    };
    const Case cases[] = {
        {407, 0, false, 47}, {407, 0, true, 31},  {407, 1, false, 23}, {407, 1, true, 39},
        {307, 1, false, 7},  {307, 0, false, 15}, {307, 0, true, 15},  {100, 1, true, 1},
        {100, 0, false, 9},  {200, 1, false, 0},  {200, 0, true, 8},   {400, 1, false, 16},
        {400, 0, false, 32}, {414, 1, false, 30}, {413, 0, true, 29},  {302, 1, true, 2},
    };
    for (const Case& c : cases) {
        RulesMatch m;
        // Set before the lookup, since the sprite cell is read from the board's current view.
        m.board.flipped = c.flipped;
        EXPECT_EQ(m.board.spriteIndexOf(piece_byte::make(c.kind, c.side)), c.cell)
            << c.kind << " side " << c.side;
    }
}

TEST(DropTargets, BaseMarksEveryEmptyCell) {
    RulesMatch m;
    m.put(100, 1, 0, 0);
    m.put(407, 0, 4, 4);
    m.put(200, 0, 8, 8);
    // Three occupied cells leave 78 empty ones, and each of the four kinds gets all of them,
    // including the chess pawn and the king.
    for (int kind : {100, 302, 407, 413}) EXPECT_EQ(m.dropMarks(kind, 1).size(), 78u) << kind;
}

// expected holds every target cell of the first piece. Cells is filled by insert and tested with
// count, so the order inside the braces does not matter.
struct MoveCase {
    const char* name;
    std::vector<std::tuple<int, int, int, int>> pieces;  // kind, side, x, y; the first one moves
    Cells expected;
};

// Every cell of row y and column x except (x,y) itself, 16 on the 9x9 board. For example, (0,0)
// gives (1..8,0) and (0,1..8).
Cells rowAndColumn(int x, int y) {
    Cells c;
    for (int i = 0; i < 9; ++i) {
        if (i != x) c.insert({i, y});
        if (i != y) c.insert({x, i});
    }
    return c;
}

TEST(PieceMoves, TableOfPositions) {
    // For the promoted rook in the corner, that is its full row and column plus the single
    // diagonal step (1,1) that lies on the board.
    Cells dragon = rowAndColumn(0, 0);
    dragon.insert({1, 1});
    // The pawn and silver pairs show side 1 moving toward row 0 and side 0 toward row 8. The chess
    // pawn on row 0 and the shogi knight on row 1 have no targets, and neither does a stone or a
    // disc.
    const MoveCase cases[] = {
        {"chess pawn unmoved double step", {{302, 1, 4, 4}}, {{4, 3}, {4, 2}}},
        {"chess pawn second player", {{302, 0, 4, 4}}, {{4, 5}, {4, 6}}},
        {"chess pawn blocked ahead", {{302, 1, 4, 4}, {100, 0, 4, 3}}, {}},
        {"chess pawn blocked by own", {{302, 1, 4, 4}, {100, 1, 4, 3}}, {}},
        {"chess pawn double step never captures", {{302, 1, 4, 4}, {303, 0, 4, 2}}, {{4, 3}}},
        {"chess pawn captures any game diagonally",
         {{302, 1, 0, 3}, {200, 0, 1, 2}, {200, 1, 1, 4}},
         {{0, 2}, {0, 1}, {1, 2}}},
        {"chess pawn on row 0", {{302, 1, 3, 0}, {100, 0, 2, 1}}, {}},
        {"chess knight corner jumps",
         {{305, 1, 0, 0}, {100, 0, 1, 0}, {100, 0, 0, 1}, {100, 1, 1, 1}},
         {{1, 2}, {2, 1}}},
        {"chess rook stops at own and takes enemy",
         {{303, 1, 4, 4}, {400, 1, 4, 2}, {100, 0, 6, 4}},
         {{4, 3}, {5, 4}, {6, 4}, {4, 5}, {4, 6}, {4, 7}, {4, 8}, {3, 4}, {2, 4}, {1, 4}, {0, 4}}},
        {"chess bishop corner", {{304, 0, 0, 0}, {200, 1, 3, 3}}, {{1, 1}, {2, 2}, {3, 3}}},
        {"chess king all around", {{307, 1, 0, 8}}, {{0, 7}, {1, 7}, {1, 8}}},
        {"chess queen in a box",
         {{306, 1, 1, 1},
          {100, 1, 0, 0},
          {100, 1, 1, 0},
          {100, 1, 2, 0},
          {100, 1, 0, 1},
          {100, 0, 2, 1},
          {100, 1, 0, 2},
          {100, 1, 1, 2},
          {100, 1, 2, 2}},
         {{2, 1}}},
        {"shogi silver first player", {{403, 1, 4, 4}}, {{4, 3}, {3, 3}, {5, 3}, {3, 5}, {5, 5}}},
        {"shogi silver second player", {{403, 0, 4, 4}}, {{4, 5}, {3, 5}, {5, 5}, {3, 3}, {5, 3}}},
        {"shogi knight", {{402, 1, 4, 4}, {100, 1, 4, 3}}, {{3, 2}, {5, 2}}},
        {"shogi knight row 1", {{402, 1, 4, 1}}, {}},
        {"shogi lance second player", {{401, 0, 4, 4}, {100, 1, 4, 7}}, {{4, 5}, {4, 6}, {4, 7}}},
        {"shogi lance stopped by own", {{401, 0, 4, 4}, {100, 0, 4, 7}}, {{4, 5}, {4, 6}}},
        {"shogi pawn takes forward", {{400, 1, 4, 4}, {307, 0, 4, 3}}, {{4, 3}}},
        {"shogi gold", {{404, 1, 4, 4}}, {{4, 3}, {3, 3}, {5, 3}, {3, 4}, {5, 4}, {4, 5}}},
        {"shogi promoted pawn moves as gold",
         {{408, 0, 4, 4}},
         {{4, 5}, {5, 5}, {3, 5}, {5, 4}, {3, 4}, {4, 3}}},
        {"shogi promoted rook corner", {{414, 1, 0, 0}}, dragon},
        {"shogi horse", {{413, 1, 0, 0}, {100, 0, 2, 2}}, {{1, 1}, {2, 2}, {1, 0}, {0, 1}}},
        {"shogi king", {{407, 0, 8, 0}}, {{7, 0}, {7, 1}, {8, 1}}},
        {"king takes other games, not its own side",
         {{307, 0, 4, 4}, {100, 1, 4, 3}, {200, 1, 5, 3}, {200, 0, 3, 4}},
         {{3, 3}, {4, 3}, {5, 3}, {5, 4}, {3, 5}, {4, 5}, {5, 5}}},
        {"rook at the edge, second player",
         {{303, 0, 0, 0}, {100, 0, 2, 0}, {100, 0, 0, 2}},
         {{1, 0}, {0, 1}}},
        {"stone and disc never move", {{100, 1, 4, 4}}, {}},
        {"disc never moves", {{200, 0, 4, 4}}, {}},
    };
    // Each case uses a fresh match. Only the first tuple is asked about; the rest only block it or
    // offer captures.
    for (const MoveCase& c : cases) {
        RulesMatch m;
        for (auto [kind, side, x, y] : c.pieces) m.put(kind, side, x, y);
        auto [k, s, x, y] = c.pieces.front();
        EXPECT_EQ(m.marksOf(x, y), c.expected) << c.name;
    }
}

TEST(ChessPawn, DoubleStepOnlyBeforeFirstMove) {
    RulesMatch m;
    m.put(302, 1, 4, 6);
    m.put(307, 1, 0, 8);
    m.put(307, 0, 0, 0);
    // After its first move the pawn's flag clears, so only the single step to (4,4) remains.
    // setTurn(1) hands the turn back to side 1 before its marks are read.
    ASSERT_EQ(m.channel.recordAndApply(moveCode(0, 4, 6, 4, 5)), std::nullopt);
    m.setTurn(1);
    EXPECT_EQ(m.marksOf(4, 5), (Cells{{4, 4}}));
    // A pawn placed on any row may still double step before its first move.
    m.put(302, 1, 2, 2);
    EXPECT_EQ(m.marksOf(2, 2), (Cells{{2, 1}, {2, 0}}));
}

// askKindAfterMove returns the kind to become, or 0 for none. Only a side-1 pawn reaching row 0,
// or a side-0 pawn reaching row 8, is asked. Answers 1-4 give 305, 304, 303 and 306, and any other
// answer gives 0. promotionChoices counts 5 options when the question is asked and 1 otherwise.
TEST(ChessPawn, PromotionQuestionOnLastRowOnly) {
    struct Case {
        int side, y, answer, expected;
        bool asked;
    };
    const Case cases[] = {
        {1, 0, 1, 305, true}, {1, 0, 2, 304, true}, {1, 0, 3, 303, true},
        {1, 0, 4, 306, true}, {1, 0, 5, 0, true},   {1, 0, -1, 0, true},
        {1, 1, 4, 0, false},  {0, 8, 4, 306, true}, {0, 0, 4, 0, false},
    };
    for (const Case& c : cases) {
        RulesMatch m;
        m.hooks.promotionAnswer = c.answer;
        m.put(302, c.side, 4, 4);
        EXPECT_EQ(askKindAfterMove(m.hooks, m.board.pos, makeSquare(4, 4), makeSquare(4, c.y)),
                  c.expected);
        EXPECT_EQ(m.hooks.promotionAsked, c.asked ? 1 : 0);
        auto choices = promotionChoices(m.board.pos, makeSquare(4, 4), makeSquare(4, c.y));
        EXPECT_EQ(choices.count, c.asked ? 5 : 1);
    }
    RulesMatch m;
    // A chess rook reaching row 0 is never asked and stays as it is.
    m.put(303, 1, 4, 1);
    EXPECT_EQ(askKindAfterMove(m.hooks, m.board.pos, makeSquare(4, 1), makeSquare(4, 0)), 0);
    EXPECT_EQ(m.hooks.promotionAsked, 0);
}

// A move is asked about when it ends in the zone, rows 0-2 for side 1 and 6-8 for side 0, or when
// the piece carries the declined flag, even if it leaves the zone. Gold, king and promoted kinds
// are never asked. Accepting returns kind + 8, for example 400 gives 408 and 406 gives 414.
TEST(ShogiPromotion, QuestionTriggers) {
    struct Case {
        const char* name;
        int kind, side, y;
        std::uint8_t declined;
        bool asked;
    };
    const Case cases[] = {
        {"pawn into zone", 400, 1, 2, 0, true},
        {"pawn outside zone", 400, 1, 3, 0, false},
        {"second player into zone", 400, 0, 6, 0, true},
        {"second player outside", 400, 0, 5, 0, false},
        {"declined piece leaving the zone", 403, 1, 4, 1, true},
        {"gold never", 404, 1, 0, 0, false},
        {"king never", 407, 1, 0, 1, false},
        {"promoted never", 408, 1, 0, 0, false},
        {"rook into zone", 406, 0, 8, 0, true},
    };
    for (const Case& c : cases) {
        RulesMatch m;
        m.putFlagged(c.kind, c.side, 4, 4, c.declined);
        // Answer 1 accepts, so every asked case returns the promoted kind.
        m.hooks.nariAnswer = 1;
        int promoted = askKindAfterMove(m.hooks, m.board.pos, makeSquare(4, 4), makeSquare(4, c.y));
        EXPECT_EQ(m.hooks.nariAsked, c.asked ? 1 : 0) << c.name;
        EXPECT_EQ(promoted, c.asked ? c.kind + 8 : 0) << c.name;
        EXPECT_EQ(promotionChoices(m.board.pos, makeSquare(4, 4), makeSquare(4, c.y)).count,
                  c.asked ? 2 : 1)
            << c.name;
    }
}

TEST(ShogiPromotion, DeclineFlagFollowsTheMovesOnEveryBoard) {
    // The asking PC and a peer that only applies the codes end with the same flag.
    RulesMatch asking, peer;
    for (RulesMatch* m : {&asking, &peer}) {
        m->put(403, 1, 5, 3);
        m->put(307, 1, 0, 8);
        m->put(307, 0, 0, 0);
        m->put(100, 0, 8, 0);
    }
    // Only the asking match consults its hooks. The chosen kind travels inside the code, so the
    // peer applies the same code without ever being asked.
    auto play = [&](int fx, int fy, int tx, int ty) {
        int k = askKindAfterMove(asking.hooks, asking.board.pos, makeSquare(fx, fy),
                                 makeSquare(tx, ty));
        ActionCode code = moveCode(k, fx, fy, tx, ty);
        ASSERT_EQ(asking.channel.recordAndApply(code), std::nullopt);
        ASSERT_EQ(peer.channel.recordAndApply(code), std::nullopt);
        // Both turns go back to side 1 so its silver can move again.
        asking.setTurn(1);
        peer.setTurn(1);
    };
    // Answer 2 declines every question.
    asking.hooks.nariAnswer = 2;
    play(5, 3, 5, 2);  // declines in the zone
    EXPECT_EQ(asking.hooks.nariAsked, 1);
    EXPECT_EQ(peer.at(5, 2)->flag(), true);
    play(5, 2, 4, 3);  // asked again when leaving; declining outside clears the flag
    EXPECT_EQ(asking.hooks.nariAsked, 2);
    EXPECT_EQ(peer.at(4, 3)->flag(), false);
    play(4, 3, 3, 4);  // not asked
    EXPECT_EQ(asking.hooks.nariAsked, 2);
    // boardState covers the whole board, so the peer matches the asker after all three moves,
    // flags included.
    EXPECT_EQ(boardState(asking.board), boardState(peer.board));
}

// The side-0 rook at (4,0) takes a side-1 piece at (4,5), and the taker's hand (handSecond) grows
// at the listed entry, for example 413 gives 13, 408 gives 8 and 407 gives 15. handFirst is
// untouched: its entries 0 and 1 hold 64 and all others 0.
TEST(ShogiCapture, TakenPieceGoesToTheTakersHandUnderItsBaseKind) {
    struct Case {
        int taken;
        int entry;
    };
    const Case cases[] = {{413, 13}, {306, 6}, {100, 0}, {200, 1}, {408, 8}, {407, 15}};
    for (const Case& c : cases) {
        RulesMatch m;
        m.put(406, 0, 4, 0);
        m.put(c.taken, 1, 4, 5);
        m.put(307, 1, 8, 8);
        m.put(307, 0, 8, 0);
        m.setTurn(0);
        int before = m.board.handSecond.count(c.entry);
        ASSERT_EQ(m.channel.recordAndApply(moveCode(0, 4, 0, 4, 5)), std::nullopt);
        EXPECT_EQ(m.board.handSecond.count(c.entry), before + 1) << c.taken;
        EXPECT_EQ(m.board.handFirst.count(c.entry), c.entry < 2 ? 64 : 0) << c.taken;
    }
    RulesMatch m;
    // A hand entry already at 99 does not grow: side 1's pawn takes the side-0 queen, and entry 6
    // stays 99.
    m.pos.setHandCount(FirstSide, 6, 99);
    m.put(400, 1, 4, 4);
    m.put(306, 0, 4, 3);
    ASSERT_EQ(m.channel.recordAndApply(moveCode(0, 4, 4, 4, 3)), std::nullopt);
    EXPECT_EQ(m.board.handFirst.count(6), 99);
}

TEST(ChessCapture, TakenPieceIsGone) {
    RulesMatch m;
    m.put(303, 1, 0, 8);
    m.put(406, 0, 0, 0);
    // A chess rook's capture puts nothing in a hand. The taken piece is simply gone, entry 14
    // stays 0 and one piece remains.
    ASSERT_EQ(m.channel.recordAndApply(moveCode(0, 0, 8, 0, 0)), std::nullopt);
    EXPECT_EQ(m.kindAt(0, 0), 303);
    EXPECT_EQ(m.board.handFirst.count(14), 0);
    EXPECT_EQ(m.pieceCount(), 1);
}
