// The pause of two players at one PC: both clocks stand still while it lasts, no action is
// taken, and the side to move's clock goes on from where it stood.

#include <gtest/gtest.h>

#include "match/core/match.h"
#include "match_scene_support.h"

using namespace matchtest;
using namespace kinds;

TEST(MatchPause, StopsBothClocksUntilResumed) {
    Formation f;
    f.put(4, 8, ChessKing, 1).put(4, 0, ChessKing, 0).put(4, 5, ChessRook, 1);
    Match match(Match::Options{{}, 0, {TimeControlKind::SuddenDeath, 60, 0, 0, 0}});
    ASSERT_EQ(match.startFromFile(f.write("pause")).status, SetupStatus::Complete);
    match.advance(0);
    ASSERT_FALSE(match.submit(moveCode(0, 4, 5, 4, 4), 5000));  // the first player: 5 s
    match.pause(8000);                                          // the second has thought 3 s
    ASSERT_TRUE(match.paused());
    for (MatchClock::Millis at : {8000, 20000, 100000}) {
        match.advance(at);
        EXPECT_EQ(match.clock().mainLeft(FirstSide, at), 55000) << at;
        EXPECT_EQ(match.clock().mainLeft(SecondSide, at), 57000) << at;
    }
    EXPECT_TRUE(match.running()) << "a long pause is no flag fall";
    EXPECT_TRUE(match.submit(moveCode(0, 4, 0, 3, 0), 100000)) << "no action while paused";
    match.resume(100000);
    EXPECT_FALSE(match.paused());
    EXPECT_EQ(match.clock().mainLeft(SecondSide, 102000), 55000) << "its clock goes on";
    EXPECT_EQ(match.clock().mainLeft(FirstSide, 102000), 55000);
    EXPECT_FALSE(match.submit(moveCode(0, 4, 0, 3, 0), 102000));
    EXPECT_EQ(match.clock().mainLeft(SecondSide, 102000), 55000);
    EXPECT_EQ(match.clock().runningSide(), FirstSide);
}
