// The readable notation of hand-picked actions, one of each sort, all from one small board with
// the first player to move.

#include <gtest/gtest.h>

#include "records/notation.h"
#include "rules/actions.h"
#include "rules/play.h"

namespace {

Position board() {
    Position pos = Position::start();
    for (ActionCode code : {
             placeCode(407, 1, 8, 8),  // first shogi king, i1
             placeCode(307, 0, 8, 2),  // second chess king, i7
             placeCode(400, 1, 4, 6),  // first shogi pawn, e3
             placeCode(305, 1, 5, 7),  // first chess knight, f2 ...
             placeCode(400, 0, 6, 5),  // ... that can take a second shogi pawn on g4
             placeCode(400, 1, 2, 3),  // first shogi pawn, c6, a step before its zone
             placeCode(302, 1, 7, 1),  // first chess pawn, h8, a step before the last row
             placeCode(404, 0, 0, 0),  // second shogi gold in the a9 corner ...
             placeCode(100, 1, 1, 0),  // ... next to a first stone on b9
             placeCode(200, 1, 0, 4),  // first disc a5, second silver b5: a disc on c5 turns it
             placeCode(403, 0, 1, 4),
             setHandCountCode(8, 1, 1),  // one shogi pawn in the first hand
             EndOfSetupCode,
         })
        play(pos, code);
    return pos;
}

}  // namespace

TEST(Notation, NamesEachSortOfAction) {
    struct Case {
        const char* sort;
        ActionCode code;
        const char* notation;
    };
    const Case cases[] = {
        {"move", moveCode(0, 4, 6, 4, 5), "SPe3-e4"},
        {"capture", moveCode(0, 5, 7, 6, 5), "CNf2xg4(SP)"},
        {"drop", dropCode(400, 3, 4), "SP*d5"},
        {"shogi promotion", moveCode(408, 2, 3, 2, 2), "SPc6-c7+"},
        {"shogi promotion declined", moveCode(0, 2, 3, 2, 2), "SPc6-c7="},
        {"chess promotion", moveCode(306, 7, 1, 7, 0), "CPh8-h9=CQ"},
        {"stone enclosing", dropCode(100, 0, 1), "GO*a8(x1)"},
        {"stone enclosing nothing", dropCode(100, 4, 4), "GO*e5"},
        {"disc turning", dropCode(200, 2, 4), "RV*c5(t1)"},
    };
    const Position pos = board();
    for (const Case& c : cases) {
        ASSERT_FALSE(checkPlayCode(pos, c.code)) << c.sort << ": not legal here";
        EXPECT_EQ(actionNotation(pos, c.code), c.notation) << c.sort;
    }
}

TEST(Notation, CellsAreNamedFromTheFirstPlayersSide) {
    EXPECT_EQ(cellName(makeSquare(0, 8)), "a1");
    EXPECT_EQ(cellName(makeSquare(8, 0)), "i9");
    EXPECT_EQ(cellName(makeSquare(4, 4)), "e5");
    EXPECT_EQ(kindToken(414), "+SR");
    EXPECT_EQ(kindToken(999), "?");
}
