// Whole matches at one PC, driven by scripted mouse input: holding and letting go, moves,
// captures, promotions, drops, go captures, reversi turning, victory, the king warning, the
// title button and the warm-up. Each test checks the board and the picture.

#include <gtest/gtest.h>

#include <algorithm>

#include "match/effects.h"
#include "match_scene_support.h"
#include "tests/support/piece_view.h"

using namespace matchtest;

namespace {

constexpr int Chess = 300, Shogi = 400;
constexpr int firstPanelSlot0X = 48, panelSlot0Y = 80;  // entry column centre, first slot
constexpr int secondPanelSlot0X = 736;
constexpr platform::Color white{255, 255, 255}, black{0, 0, 0};
constexpr platform::Color cursorBox{128, 128, 128}, lastMoveBox{25, 25, 128},
    targetBox{128, 25, 25};

// A pixel of a cell's highlight box, clear of the sprite square and its shadow.
platform::Color boxPixel(int x, int y, bool flipped = false) {
    return SceneDriver::pixel(centreX(x, flipped) - 26, centreY(y, flipped) - 26);
}
platform::Color spritePixel(int x, int y, bool flipped = false) {
    return SceneDriver::pixel(centreX(x, flipped), centreY(y, flipped));
}

#define EXPECT_COLOUR(actual, expected)     \
    EXPECT_TRUE(near((actual), (expected))) \
        << describe(actual) << " expected " << describe(expected)

int countEffects(const MatchBoard& board, bool change) {
    int n = 0;
    for (const auto& e : board.effects) {
        if (!e) continue;
        const bool isChange = dynamic_cast<const Effect_Change*>(e.get()) != nullptr;
        if (isChange == change) ++n;
    }
    return n;
}

// Rook and both kings: the first player's rook on (4, 6) with its king behind it on (4, 8),
// the second player's king on (4, 0) and a shogi pawn on (0, 2); three stones in each hand.
Formation rookFormation() {
    Formation f;
    f.put(4, 6, Chess + 3, 1).put(4, 8, Chess + 7, 1).put(4, 0, Chess + 7, 0).put(0, 2, Shogi, 0);
    f.hand(1, 0, 3).hand(0, 0, 3);
    return f;
}

}  // namespace

class MatchCaptures : public matchtest::MatchSceneTest {};
class MatchHold : public matchtest::MatchSceneTest {};
class MatchMoves : public matchtest::MatchSceneTest {};
class MatchPromotion : public matchtest::MatchSceneTest {};
class MatchTitle : public matchtest::MatchSceneTest {};
class MatchVictory : public matchtest::MatchSceneTest {};
class MatchView : public matchtest::MatchSceneTest {};
class MatchWarmUp : public matchtest::MatchSceneTest {};

TEST_F(MatchWarmUp, ClickThatStartedTheSceneDoesNotAct) {
    SceneDriver d(startMatch(rookFormation(), "warmup"));
    // The button is already down when the scene starts and stays down through the warm-up;
    // a press and release inside the warm-up is no click either.
    for (int i = 0; i < 6; ++i) d.frame(centreX(4), centreY(6), platform::MouseLeft);
    d.frame(centreX(4), centreY(6));
    d.frame(centreX(4), centreY(6), platform::MouseLeft);
    d.idle(2, centreX(4), centreY(6));
    EXPECT_FALSE(d.board().holding());
    d.click(centreX(4), centreY(6));
    EXPECT_TRUE(d.board().selectedX == 4 && d.board().selectedY == 6);
}

TEST_F(MatchHold, LetGoRules) {
    struct Case {
        const char* name;
        void (*act)(SceneDriver&);
        bool stillHeld;
    };
    const Case cases[] = {
        {"its own cell", [](SceneDriver& d) { d.click(centreX(4), centreY(6)); }, false},
        {"right click on a target", [](SceneDriver& d) { d.rightClick(centreX(4), centreY(3)); },
         false},
        {"click off the board", [](SceneDriver& d) { d.click(100, 300); }, false},
        {"click above the board", [](SceneDriver& d) { d.click(centreX(4), 5); }, false},
        {"unmarked cell", [](SceneDriver& d) { d.click(centreX(2), centreY(3)); }, true},
        {"own king (never a target)", [](SceneDriver& d) { d.click(centreX(4), centreY(8)); },
         true},
        {"the other side's hand panel",
         [](SceneDriver& d) { d.click(secondPanelSlot0X, panelSlot0Y); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneDriver d(startMatch(rookFormation(), "letgo"));
        d.warmUp();
        d.click(centreX(4), centreY(6));
        ASSERT_TRUE(d.board().selectedX == 4 && d.board().selectedY == 6);
        c.act(d);
        EXPECT_EQ(d.board().holding(), c.stillHeld);
        EXPECT_NE(PieceView(d.board().at(4, 6)), nullptr) << "no move was made";
        EXPECT_EQ(d.board().turn(), 1);
    }
}

TEST_F(MatchHold, HoldingShowsTargetsGhostAndPieceAtCursor) {
    SceneDriver d(startMatch(rookFormation(), "picture"));
    d.warmUp();
    d.click(centreX(4), centreY(6));
    d.idle(1, 400, 594);  // cursor off the board, below it
    const MatchBoard& b = d.board();
    EXPECT_TRUE(b.targetMarks[cellIndex(4, 0)]) << "enemy king is a target";
    EXPECT_TRUE(b.targetMarks[cellIndex(0, 6)]);
    EXPECT_FALSE(b.targetMarks[cellIndex(4, 8)]) << "own king is not";
    EXPECT_COLOUR(boxPixel(4, 3), targetBox);
    EXPECT_COLOUR(boxPixel(8, 6), targetBox);
    EXPECT_COLOUR(boxPixel(2, 3), black);
    // The held rook stays on its cell at half opacity and follows the cursor opaque.
    const platform::Color rook = spriteColour(3);
    EXPECT_COLOUR(spritePixel(4, 6), (platform::Color{rook.r / 2, rook.g / 2, rook.b / 2}));
    EXPECT_COLOUR(SceneDriver::pixel(400, 590), rook);
    // The king behind it is drawn normally.
    EXPECT_COLOUR(spritePixel(4, 8), spriteColour(7));
}

TEST_F(MatchHold, HoverPreviewForAnyPieceButHoldOnlyOwn) {
    SceneDriver d(startMatch(rookFormation(), "hover"));
    d.warmUp();
    // The second player's shogi pawn on (0, 2) shows its step during the first player's turn.
    d.idle(1, centreX(0), centreY(2));
    EXPECT_TRUE(d.board().targetMarks[cellIndex(0, 3)]);
    EXPECT_COLOUR(boxPixel(0, 3), targetBox);
    EXPECT_COLOUR(boxPixel(0, 2), cursorBox);
    d.click(centreX(0), centreY(2));
    EXPECT_FALSE(d.board().holding());
    // Moving away clears the preview.
    d.idle(1, centreX(2), centreY(3));
    EXPECT_FALSE(d.board().targetMarks[cellIndex(0, 3)]);
    EXPECT_COLOUR(boxPixel(0, 3), black);
}

TEST_F(MatchHold, HandEntrySwitchesTheHold) {
    SceneDriver d(startMatch(rookFormation(), "handswitch"));
    d.warmUp();
    MatchBoard& b = d.board();
    d.click(centreX(4), centreY(6));
    // A click on the mover's own hand entry lets the rook go and holds the stone.
    d.click(firstPanelSlot0X, panelSlot0Y);
    EXPECT_EQ(b.selectedEntry, 0) << "the stones";
    EXPECT_EQ(b.selectedX, -1);
    int marked = 0;
    for (auto m : b.targetMarks) marked += m != 0;
    EXPECT_EQ(marked, 81 - 4) << "a stone may go on every empty cell";
    // Clicking the held entry again keeps it held; a right click lets it go.
    d.click(firstPanelSlot0X, panelSlot0Y);
    EXPECT_EQ(b.selectedEntry, 0);
    d.rightClick(firstPanelSlot0X, panelSlot0Y);
    EXPECT_FALSE(b.holding());
    // The other side's panel holds nothing while it is not their turn.
    d.click(secondPanelSlot0X, panelSlot0Y);
    EXPECT_FALSE(b.holding());
}

TEST_F(MatchMoves, ChessCaptureMovesTurnsAndMarksLastMove) {
    Formation f = rookFormation();
    f.put(4, 2, 100, 0);  // a second-player stone in the rook's path
    SceneDriver d(startMatch(f, "chesscapture"));
    d.warmUp();
    d.click(centreX(4), centreY(6));
    d.click(centreX(4), centreY(2));
    const MatchBoard& b = d.board();
    ASSERT_NE(PieceView(b.at(4, 2)), nullptr);
    EXPECT_EQ(PieceView(b.at(4, 2))->kind(), Chess + 3);
    EXPECT_EQ(PieceView(b.at(4, 2))->side, 1);
    EXPECT_EQ(PieceView(b.at(4, 6)), nullptr);
    EXPECT_EQ(b.turn(), 0);
    EXPECT_EQ(b.lastX, 4);
    EXPECT_EQ(b.lastY, 2);
    EXPECT_FALSE(b.holding());
    EXPECT_EQ(platform::soundPlayCount(sounds.decide), 1);
    EXPECT_EQ(countEffects(b, false), 1) << "the placement burst";
    EXPECT_EQ(b.handFirst.count(0), 3) << "a chess capture keeps nothing";
    d.idle(30, 400, 594);  // let the burst fade
    EXPECT_COLOUR(boxPixel(4, 2), lastMoveBox);
    EXPECT_COLOUR(spritePixel(4, 2), spriteColour(3));
    EXPECT_COLOUR(spritePixel(4, 6), black);
    // Now it is the second player's turn: the first player's pieces cannot be held.
    d.click(centreX(4), centreY(8));
    EXPECT_FALSE(b.holding());
}

TEST_F(MatchMoves, ShogiCaptureGoesToHandAndIsDroppedAgain) {
    Formation f;
    f.put(4, 6, Shogi + 6, 1).put(8, 8, Shogi + 7, 1);                      // rook, king
    f.put(4, 2, Chess + 4, 0).put(0, 0, Shogi + 7, 0).put(8, 2, Shogi, 0);  // bishop, king, pawn
    SceneDriver d(startMatch(f, "shogicapture"));
    MatchBoard& b = d.board();
    d.warmUp();
    d.idle(1, firstPanelSlot0X, panelSlot0Y);
    EXPECT_EQ(b.handFirst.hoveredEntry, -1) << "an empty hand lists nothing";

    d.click(centreX(4), centreY(6));
    SceneDriver::answer(400, 248);  // entering the zone: 成らない
    EXPECT_GT(d.click(centreX(4), centreY(2)), 0);
    EXPECT_EQ(PieceView(b.at(4, 2))->kind(), Shogi + 6);
    EXPECT_EQ(b.handFirst.count(4), 1) << "the chess bishop is counted under its own kind";
    d.idle(30, 400, 594);
    EXPECT_COLOUR(SceneDriver::pixel(firstPanelSlot0X, panelSlot0Y), spriteColour(4));

    d.click(centreX(8), centreY(2));  // the second player's pawn steps forward
    d.click(centreX(8), centreY(3));
    ASSERT_EQ(b.turn(), 1);

    d.click(firstPanelSlot0X, panelSlot0Y);
    ASSERT_EQ(b.selectedEntry, 4);
    d.idle(1, 400, 594);
    EXPECT_COLOUR(SceneDriver::pixel(400, 590), spriteColour(4))
        << "the hand piece follows the cursor";
    d.click(centreX(2), centreY(4));
    ASSERT_NE(PieceView(b.at(2, 4)), nullptr);
    EXPECT_EQ(PieceView(b.at(2, 4))->kind(), Chess + 4);
    EXPECT_EQ(PieceView(b.at(2, 4))->side, 1);
    EXPECT_EQ(b.handFirst.count(4), 0);
    EXPECT_EQ(b.turn(), 0);
    EXPECT_FALSE(b.holding());
    d.idle(30, 400, 594);
    EXPECT_COLOUR(SceneDriver::pixel(firstPanelSlot0X, panelSlot0Y), black) << "the entry is gone";
    EXPECT_COLOUR(spritePixel(2, 4), spriteColour(4));
}

TEST_F(MatchPromotion, PawnBecomesWhatTheDialogSays) {
    struct Case {
        int buttonY;
        int kind;
    };
    const Case cases[] = {
        {216, Chess + 5}, {248, Chess + 4}, {280, Chess + 3}, {312, Chess + 6}, {344, Chess + 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Formation f;
        f.put(2, 1, Chess + 2, 1).put(8, 8, Chess + 7, 1).put(0, 8, Chess + 7, 0);
        SceneDriver d(startMatch(f, "pawn"));
        d.warmUp();
        d.click(centreX(2), centreY(1));
        bool fiveButtons = false;
        d.onDialogFrame([&] {
            // The fifth button's top edge exists only in the pawn's dialog.
            if (near(SceneDriver::pixel(300, 332), white)) fiveButtons = true;
        });
        SceneDriver::answer(400, c.buttonY);
        EXPECT_GT(d.click(centreX(2), centreY(0)), 0) << "the question was asked";
        EXPECT_TRUE(fiveButtons);
        ASSERT_NE(PieceView(d.board().at(2, 0)), nullptr);
        EXPECT_EQ(PieceView(d.board().at(2, 0))->kind(), c.kind);
        EXPECT_EQ(PieceView(d.board().at(2, 0))->side, 1);
        EXPECT_EQ(PieceView(d.board().at(2, 1)), nullptr);
    }
}

TEST_F(MatchPromotion, ShogiPromotionAcceptedOrDeclinedAndAskedAgain) {
    Formation f;
    f.put(5, 3, Shogi + 3, 1).put(5, 6, Shogi + 3, 1).put(0, 8, Shogi + 7, 1);
    f.put(8, 2, Shogi, 0).put(0, 0, Shogi + 7, 0);
    {
        SCOPED_TRACE("accepted");
        SceneDriver d(startMatch(f, "nari"));
        d.warmUp();
        d.click(centreX(5), centreY(3));
        SceneDriver::answer(400, 216);  // 成る
        EXPECT_GT(d.click(centreX(5), centreY(2)), 0);
        ASSERT_NE(PieceView(d.board().at(5, 2)), nullptr);
        EXPECT_EQ(PieceView(d.board().at(5, 2))->kind(), Shogi + 11);
    }
    {
        SCOPED_TRACE("declined, then asked again on leaving the zone");
        SceneDriver d(startMatch(f, "narazu"));
        MatchBoard& b = d.board();
        d.warmUp();
        d.click(centreX(5), centreY(3));
        SceneDriver::answer(400, 248);  // 成らない
        EXPECT_GT(d.click(centreX(5), centreY(2)), 0);
        ASSERT_NE(PieceView(b.at(5, 2)), nullptr);
        EXPECT_EQ(PieceView(b.at(5, 2))->kind(), Shogi + 3);
        d.click(centreX(8), centreY(2));
        d.click(centreX(8), centreY(3));
        d.click(centreX(5), centreY(2));
        SceneDriver::answer(400, 216);
        EXPECT_GT(d.click(centreX(4), centreY(3)), 0)
            << "asked again although (4, 3) is outside the zone";
        ASSERT_NE(PieceView(b.at(4, 3)), nullptr);
        EXPECT_EQ(PieceView(b.at(4, 3))->kind(), Shogi + 11);
    }
    {
        SCOPED_TRACE("a move outside the zone asks nothing");
        SceneDriver d(startMatch(f, "nozone"));
        d.warmUp();
        d.click(centreX(5), centreY(6));
        EXPECT_EQ(d.click(centreX(5), centreY(5)), 0);
        ASSERT_NE(PieceView(d.board().at(5, 5)), nullptr);
        EXPECT_EQ(PieceView(d.board().at(5, 5))->kind(), Shogi + 3);
    }
}

TEST_F(MatchCaptures, GoStoneRemovesAMixedGroup) {
    Formation f;
    f.put(0, 0, 100, 0).put(1, 0, Shogi, 0);  // a stone and a shogi pawn of the second player
    f.put(0, 1, 100, 1).put(1, 1, 100, 1);
    f.put(8, 8, Chess + 7, 1).put(8, 0, Chess + 7, 0);
    f.hand(1, 0, 1);
    SceneDriver d(startMatch(f, "gocapture"));
    MatchBoard& b = d.board();
    d.warmUp();
    d.click(firstPanelSlot0X, panelSlot0Y);
    ASSERT_EQ(b.selectedEntry, 0);
    d.frame(centreX(2), centreY(0), platform::MouseLeft);
    EXPECT_EQ(PieceView(b.at(0, 0)), nullptr);
    EXPECT_EQ(PieceView(b.at(1, 0)), nullptr);
    ASSERT_NE(PieceView(b.at(2, 0)), nullptr);
    EXPECT_EQ(PieceView(b.at(2, 0))->kind(), 100);
    EXPECT_EQ(b.handFirst.count(0), 0);
    EXPECT_EQ(b.handFirst.count(8), 0) << "a go capture feeds nobody's hand";
    EXPECT_EQ(countEffects(b, true), 2) << "one flash per removed piece";
    EXPECT_EQ(countEffects(b, false), 1);
    // The flash on (0, 0) after its first update: strength 246 of 255, over the empty cell.
    const platform::Color e = effectColour();
    EXPECT_COLOUR(spritePixel(0, 0),
                  (platform::Color{e.r * 246 / 255, e.g * 246 / 255, e.b * 246 / 255}));
}

TEST_F(MatchVictory, ReversiTurnsTheLastKingNoticeComesFirstThenNoHold) {
    Formation f;
    f.put(5, 4, 200, 1).put(4, 4, Chess + 7, 0).put(8, 8, Chess + 7, 1).put(0, 0, Chess + 3, 0);
    f.hand(1, 1, 1).hand(0, 0, 2);
    SceneDriver d(startMatch(f, "reversi"));
    MatchBoard& b = d.board();
    SceneHooks& hooks = d.game().hooks;
    d.warmUp();
    d.click(firstPanelSlot0X, panelSlot0Y);
    ASSERT_EQ(b.selectedEntry, 1);
    EXPECT_TRUE(b.targetMarks[cellIndex(3, 4)]) << "closing the run makes (3, 4) a target";

    int noticeFrames = 0, decidesDuringNotice = -1, burstsDuringNotice = -1,
        flashesDuringNotice = -1;
    d.onDialogFrame([&] {
        if (noticeFrames++ == 0) {
            decidesDuringNotice = platform::soundPlayCount(sounds.decide);
            burstsDuringNotice = countEffects(b, false);
            flashesDuringNotice = countEffects(b, true);
        }
    });
    SceneDriver::answer(400, 312);  // はい
    EXPECT_GT(d.click(centreX(3), centreY(4)), 0);
    EXPECT_EQ(hooks.lastNotice, "先攻側の勝利！");
    EXPECT_EQ(decidesDuringNotice, 0) << "the notice comes before the move's sound";
    EXPECT_EQ(burstsDuringNotice, 0) << "and before its effect";
    EXPECT_EQ(flashesDuringNotice, 1) << "the turning flash was already started";
    EXPECT_EQ(platform::soundPlayCount(sounds.decide), 1 + 1)
        << "the notice's button, then the move";
    EXPECT_EQ(countEffects(b, false), 1);
    EXPECT_EQ(PieceView(b.at(4, 4))->side, 1);
    EXPECT_EQ(b.pos.running, 0);
    EXPECT_EQ(b.turn(), 0) << "the turn passed to the loser";

    // No hold after the end, neither on the board nor in the hand; hovering still previews.
    d.click(centreX(0), centreY(0));
    EXPECT_FALSE(b.holding());
    d.click(secondPanelSlot0X, panelSlot0Y);
    EXPECT_FALSE(b.holding());
    d.idle(1, centreX(0), centreY(0));
    EXPECT_TRUE(b.targetMarks[cellIndex(0, 1)]);
}

TEST_F(MatchVictory, KingWarningOnceAndNoVictoryAfterIt) {
    Formation f;
    f.put(4, 8, Chess + 7, 1).put(0, 6, Chess + 3, 1).put(4, 1, Chess + 3, 0);  // no second king
    SceneDriver d(startMatch(f, "nokings"));
    MatchBoard& b = d.board();
    SceneDriver::answer(400, 312);
    EXPECT_GT(d.frame(400, 594), 0) << "the first draw shows the warning";
    EXPECT_EQ(b.kingWarningShown, 1);
    EXPECT_EQ(d.frame(400, 594), 0) << "only once";
    d.warmUp();
    d.click(centreX(0), centreY(6));
    EXPECT_EQ(d.click(centreX(0), centreY(5)), 0);
    d.click(centreX(4), centreY(1));
    EXPECT_EQ(d.click(centreX(4), centreY(8)), 0) << "taking the only king declares nothing";
    EXPECT_EQ(PieceView(b.at(4, 8))->side, 0);
    EXPECT_EQ(b.pos.running, 1);
    EXPECT_EQ(d.game().hooks.lastNotice, "");
}

TEST_F(MatchTitle, YesLeadsToTheMenuNoKeepsTheMatch) {
    {
        SCOPED_TRACE("いいえ");
        SceneDriver d(startMatch(rookFormation(), "title"));
        d.warmUp();
        d.click(centreX(4), centreY(6));
        SceneDriver::answer(400, 300);
        EXPECT_GT(d.click(744, 564), 0);
        EXPECT_FALSE(d.game().finished);
        EXPECT_FALSE(d.game().finished);
        EXPECT_EQ(d.board().turn(), 1);
        EXPECT_NE(PieceView(d.board().at(4, 6)), nullptr);
    }
    {
        SCOPED_TRACE("はい");
        SceneDriver d(startMatch(rookFormation(), "title"));
        d.warmUp();
        SceneDriver::answer(400, 268);
        d.frame(744, 564, platform::MouseLeft);
        EXPECT_TRUE(d.game().finished);
        EXPECT_EQ(d.game().request.route, Route::Title);
    }
}

TEST_F(MatchView, FlippedViewTurnsPiecesHighlightsAndShogiSprites) {
    Formation f;
    f.put(0, 0, 100, 1).put(1, 1, Chess + 3, 1).put(4, 8, Shogi + 7, 1).put(4, 0, Shogi + 7, 0);
    SceneDriver d(startMatch(f, "flipped"));
    MatchBoard& b = d.board();
    b.flipped = 1;
    d.warmUp();
    d.idle(1, centreX(0, true), centreY(0, true));
    EXPECT_EQ(b.cursorX, 0);
    EXPECT_EQ(b.cursorY, 0);
    EXPECT_COLOUR(SceneDriver::pixel(656, 556), spriteColour(1)) << "(0, 0) is bottom right";
    EXPECT_COLOUR(boxPixel(0, 0, true), cursorBox);
    // The shogi kings swap their sprite sets with the view.
    EXPECT_COLOUR(spritePixel(4, 8, true), spriteColour(39));
    EXPECT_COLOUR(spritePixel(4, 0, true), spriteColour(31));
    d.click(centreX(1, true), centreY(1, true));
    ASSERT_TRUE(b.selectedX == 1 && b.selectedY == 1);
    d.idle(1, 400, 594);
    EXPECT_COLOUR(boxPixel(1, 0, true), targetBox);
    d.click(centreX(1, true), centreY(0, true));
    ASSERT_NE(PieceView(b.at(1, 0)), nullptr);
    d.idle(30, 400, 594);
    EXPECT_COLOUR(boxPixel(1, 0, true), lastMoveBox);
    EXPECT_COLOUR(SceneDriver::pixel(centreX(7) - 26, centreY(8) - 26), lastMoveBox);
}

// A timed match's clocks start only once the notices it opens with have been read: while the
// reason and the warning wait for the player, no side's time runs.
TEST_F(MatchVictory, TheClocksStartAfterTheOpeningNotices) {
    const TimeControl oneMinute{TimeControlKind::SuddenDeath, 60, 0, 0, 0};
    SceneDriver d(std::make_unique<MainGame>(
        settings, sounds, -1, (workDir() / "missing.board").string(), -1, nullptr, oneMinute));
    int framesInNotices = 0, runningInNotices = 0;
    platform::setFrameHook([&](long) {
        ++framesInNotices;
        if (d.game().match().clock().running()) ++runningInNotices;
    });
    SceneDriver::answer(400, 312);
    SceneDriver::answer(400, 312);
    EXPECT_EQ(d.frame(400, 594), 2 * 10);
    platform::setFrameHook(nullptr);
    EXPECT_GT(framesInNotices, 0);
    EXPECT_EQ(runningInNotices, 0) << "a clock ran while a notice waited";
    EXPECT_TRUE(d.game().match().clock().running()) << "and starts at once afterwards";
}

// A formation that cannot be opened: the match begins on the empty board, and the player is
// told why in a notice (in the game's language, no debug text left in a corner), before the
// warning that a board without kings cannot be decided.
TEST_F(MatchVictory, UnreadableFileStartsEmptyWithTheReasonThenTheWarning) {
    SceneDriver d(std::make_unique<MainGame>(settings, sounds, -1,
                                             (workDir() / "missing.board").string(), -1));
    EXPECT_TRUE(platform::debugLines().empty()) << platform::debugLines().front();
    EXPECT_EQ(d.board().setupProblem, "盤面ファイルを開けませんでした: missing.board");
    for (int i = 0; i < 81; ++i) EXPECT_EQ(d.board().pos.cells[i], 0);
    EXPECT_EQ(d.board().handFirst.count(0), 64);
    EXPECT_EQ(d.board().handSecond.count(1), 64);
    SceneDriver::answer(400, 312);
    SceneDriver::answer(400, 312);
    EXPECT_EQ(d.frame(400, 594), 2 * 10) << "the reason, then the warning: one notice each";
    EXPECT_EQ(d.board().kingWarningShown, 1);
    EXPECT_EQ(d.frame(400, 594), 0) << "each is shown once";
}
