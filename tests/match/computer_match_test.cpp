// Matches against the computer and the hint, driven by scripted clicks: the computer answers
// through the channel on its own thread while the scene keeps running frames; leaving the scene
// stops its search; a side left without a legal action ends the match as a draw; the hint marks the
// cells of a legal action until the next action.

#include <gtest/gtest.h>

#include <dirent.h>

#include "app/scene_host.h"
#include "match/match_engine.h"
#include "match_scene_support.h"
#include "records/record.h"
#include "rules/actions.h"
#include "rules/play.h"
#include "tests/support/piece_view.h"
#include "tests/support/search_stop.h"

using namespace matchtest;

namespace {

constexpr int Chess = 300, Shogi = 400, Stone = 100;
constexpr int firstPanelSlot0X = 48, panelSlot0Y = 80;
constexpr int hintX = 744, hintY = 500, titleX = 744, titleY = 564;
// The hint's colour at half strength over the black of a scene without board pictures.
constexpr platform::Color hintBox{20, 110, 40}, plainBox{0, 0, 0};

platform::Color boxPixel(int x, int y, bool flipped = false) {
    return SceneDriver::pixel(centreX(x, flipped) - 26, centreY(y, flipped) - 26);
}

#define EXPECT_COLOUR(actual, expected)     \
    EXPECT_TRUE(near((actual), (expected))) \
        << describe(actual) << " expected " << describe(expected)

// Runs frames until `done` holds; false when it did not within `frames` frames.
bool runUntil(SceneDriver& d, const std::function<bool()>& done, int frames = 5000) {
    for (int i = 0; i < frames && !done(); ++i) d.frame(400, 598);
    return done();
}

int threadCount() {
    int n = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* e = readdir(dir)) n += e->d_name[0] != '.';
        closedir(dir);
    }
    return n;
}

// Far apart: the first player's shogi king, gold, rook and pawns at the foot, a stone in hand;
// the computer's chess king at the head and a shogi pawn in the left column.
Formation quietFormation() {
    Formation f;
    f.put(4, 8, Shogi + 7, 1).put(3, 8, Shogi + 4, 1).put(7, 7, Shogi + 6, 1);
    for (int x : {2, 4, 6}) f.put(x, 6, Shogi, 1);
    f.put(4, 0, Chess + 7, 0).put(0, 2, Shogi, 0);
    f.hand(1, 0, 1);
    return f;
}

}  // namespace

class ComputerMatch : public MatchSceneTest {
protected:
    std::unique_ptr<MainGame> startComputer(const Formation& f, const std::string& name,
                                            Side computerSide, int level) {
        return std::make_unique<MainGame>(settings, sounds, f.write(name),
                                          ComputerSetup{computerSide, level, 7});
    }
};

// Three exchanges against level 1: two pawn moves and a drop clicked on the board, each answered
// by the computer through the channel with a legal action of its own side, with the decide sound
// and the placement effect of a click.
TEST_F(ComputerMatch, ShortMatchAgainstLevelOne) {
    SceneDriver d(startComputer(quietFormation(), "computer-short", SecondSide, 1));
    d.warmUp();
    MatchBoard& b = d.board();
    ASSERT_EQ(b.flipped, 0);

    struct Exchange {
        const char* name;
        std::function<void()> clicks;
        int x, y, kind;  // where the player's piece stands afterwards
    };
    const Exchange exchanges[] = {
        {"pawn (2, 6) forward",
         [&] {
             d.click(centreX(2), centreY(6));
             d.click(centreX(2), centreY(5));
         },
         2, 5, Shogi},
        {"pawn (6, 6) forward",
         [&] {
             d.click(centreX(6), centreY(6));
             d.click(centreX(6), centreY(5));
         },
         6, 5, Shogi},
        {"a stone dropped on (4, 4)",
         [&] {
             d.click(firstPanelSlot0X, panelSlot0Y);
             d.click(centreX(4), centreY(4));
         },
         4, 4, Stone},
    };
    for (const Exchange& e : exchanges) {
        SCOPED_TRACE(e.name);
        ASSERT_EQ(b.turn(), FirstSide);
        const Position before = b.pos;
        const long playedBefore = b.actionsPlayed();
        const long decides = platform::soundPlayCount(sounds.decide);
        e.clicks();
        // The computer may answer within the click's own frames, or a few frames later.
        ASSERT_TRUE(runUntil(d, [&] { return b.turn() == FirstSide; }))
            << "the computer did not answer";
        ASSERT_EQ(b.actionsPlayed(), playedBefore + 2);
        const ActionCode reply = d.game().match().history().lastRecorded();
        const ActionCode mine = d.game().match().history().recordedAt(
            static_cast<std::size_t>(d.game().match().history().historyNext() + 510) % 512);
        // The player's action is the clicked one; the computer's is legal after it, and the
        // position is the two played in turn.
        Position afterPlayer = before;
        ASSERT_FALSE(checkPlayCode(afterPlayer, mine)) << mine;
        play(afterPlayer, mine);
        EXPECT_EQ(PieceView(afterPlayer.at(e.x, e.y))->kind(), e.kind);
        EXPECT_EQ(PieceView(afterPlayer.at(e.x, e.y))->side, 1);
        EXPECT_TRUE(isLegal(afterPlayer, reply)) << reply;  // the second side's, as it is to move
        Position expected = afterPlayer;
        play(expected, reply);
        EXPECT_EQ(b.pos, expected);
        // The computer's action took a click's road: the decide sound and its last-move cell.
        EXPECT_EQ(platform::soundPlayCount(sounds.decide) - decides, 2);
        EXPECT_EQ(b.lastX, reply.to().x);
        EXPECT_EQ(b.lastY, reply.to().y);
        EXPECT_FALSE(d.game().engine->busy());
    }
    // Whatever the computer chose, the moves the player made stand where they were made.
    EXPECT_EQ(PieceView(b.at(4, 4))->kind(), Stone);
}

// The computer moves first: the player sees the board turned, as online, and the first action
// is the computer's; its side cannot be held by a click.
TEST_F(ComputerMatch, PlayerSecondSeesTheBoardTurnedAndCannotMoveTheComputersSide) {
    SceneDriver d(startComputer(quietFormation(), "computer-second", FirstSide, 1));
    MatchBoard& b = d.board();
    EXPECT_EQ(b.flipped, 1);
    EXPECT_FALSE(d.game().match().isLocal(FirstSide));
    EXPECT_TRUE(d.game().match().isLocal(SecondSide));
    d.warmUp();
    ASSERT_TRUE(runUntil(d, [&] { return b.turn() == SecondSide; }));
    EXPECT_EQ(b.actionsPlayed(), 1);
    d.click(centreX(0, true), centreY(2, true));  // the player's pawn: held
    EXPECT_EQ(b.selectedX, 0);
    b.letGo();
}

// While level 5 thinks (a second per action), the bar says so, and every way out of the scene
// ends the search: the title question answered yes, the window closed inside that question,
// and the window closed between frames (the host ends the scene and its search thread).
class ComputerThinking : public ComputerMatch {
protected:
    // A scene whose computer moves first at level 5, thinking since its first frame (the mouse
    // is taken as warmed up, so that the next frame's click counts).
    std::unique_ptr<SceneDriver> thinkingScene() {
        auto d = std::make_unique<SceneDriver>(
            startComputer(quietFormation(), "computer-think", FirstSide, 5));
        d->game().mouse.warmUp = 10;
        d->frame(400, 598);
        EXPECT_TRUE(d->game().engine->thinking());
        EXPECT_TRUE(searchstop::waitUntilInSearch(d->game().engine->searchWorker()));
        EXPECT_EQ(d->game().thinkingText().rfind("考え中… ", 0), 0u) << d->game().thinkingText();
        return d;
    }
};

TEST_F(ComputerThinking, TitleAnsweredYesStopsTheSearch) {
    auto d = thinkingScene();
    MainGame& g = d->game();
    SceneDriver::answer(400, 268);  // はい
    d->frame(titleX, titleY, platform::MouseLeft);
    EXPECT_TRUE(g.finished);
    EXPECT_EQ(g.request.route, Route::Title);
    EXPECT_FALSE(g.engine->thinking());
    EXPECT_FALSE(g.engine->busy());
    EXPECT_TRUE(searchstop::leftPromptly(g.engine->searchWorker()));
    EXPECT_EQ(g.board.actionsPlayed(), 0);
}

TEST_F(ComputerThinking, WindowClosedInTheTitleQuestionStopsTheSearch) {
    auto d = thinkingScene();
    MainGame& g = d->game();
    d->onDialogFrame([] { platform::requestClose(); });
    d->frame(titleX, titleY, platform::MouseLeft);
    EXPECT_TRUE(platform::windowClosed());
    EXPECT_FALSE(g.engine->thinking());
    EXPECT_FALSE(g.engine->busy());
    EXPECT_TRUE(searchstop::leftPromptly(g.engine->searchWorker()));
    EXPECT_EQ(g.board.actionsPlayed(), 0);
}

TEST_F(ComputerThinking, WindowClosedBetweenFramesEndsTheSceneAndItsSearchThread) {
    const int threadsBefore = threadCount();
    auto game = startComputer(quietFormation(), "computer-think", FirstSide, 5);
    MainGame* seen = game.get();
    bool made = false;
    SceneHost host([&](const RouteRequest&) -> std::unique_ptr<GameLoop> {
        if (made) return nullptr;
        made = true;
        return std::move(game);
    });
    EXPECT_EQ(threadCount(), threadsBefore + 1);  // the engine's worker
    // Closes the window once the computer is seen thinking.
    bool thought = false;
    platform::setFrameHook([&](long) {
        if (!thought && seen->engine->thinking()) {
            thought = true;
            platform::requestClose();
        }
    });
    host.run(RouteRequest{Route::Match});
    platform::setFrameHook(nullptr);
    EXPECT_TRUE(thought) << "the computer never thought";
    EXPECT_EQ(host.depth(), 0u);
    EXPECT_EQ(threadCount(), threadsBefore) << "the search thread outlived the scene";
}

// The computer's king is walled in by its own stones and it has nothing in hand: the player's
// action leaves it without a legal action, so that action ends the match as a draw by
// standstill. One notice says which side cannot act; the computer never searches; the record
// and the bar say the match is drawn.
TEST_F(ComputerMatch, ComputerWithoutALegalActionEndsTheMatchAsADraw) {
    Formation f;
    f.put(0, 0, Chess + 7, 0).put(1, 0, Stone, 0).put(0, 1, Stone, 0).put(1, 1, Stone, 0);
    f.put(8, 8, Shogi + 7, 1).put(6, 6, Shogi, 1);
    SceneDriver d(startComputer(f, "computer-stuck", SecondSide, 3));
    d.warmUp();
    MatchBoard& b = d.board();
    d.click(centreX(6), centreY(6));
    SceneDriver::answer(400, 312);
    EXPECT_GT(d.frame(centreX(6), centreY(5), platform::MouseLeft), 0) << "no notice";
    ASSERT_EQ(b.actionsPlayed(), 1);
    EXPECT_EQ(d.game().hooks.lastNotice, standstillNotice(b.pos));
    EXPECT_EQ(d.game().hooks.lastNotice, "後攻は指せる手がありません。膠着のため引き分けです");
    d.idle(30);  // no second notice: a dialog without input would fail the test
    EXPECT_FALSE(d.game().finished);
    EXPECT_FALSE(b.running());
    EXPECT_TRUE(b.pos.standsStill());
    EXPECT_EQ(b.turn(), SecondSide);
    EXPECT_EQ(b.actionsPlayed(), 1);
    EXPECT_FALSE(d.game().engine->busy());
    EXPECT_FALSE(d.game().hintButton.enabled);
    EXPECT_EQ(d.game().barText(), "対局終了 — 膠着で引き分け（1手）");
    d.game().match().flushRecord();
    GameRecord read;
    ASSERT_FALSE(readRecordFile(d.game().match().recorder()->path(), read));
    EXPECT_EQ(*read.tag("Result"), "draw");
    ASSERT_TRUE(read.tag("Termination"));
    EXPECT_EQ(*read.tag("Termination"), "standstill");
}

// A formation whose first player cannot act at all ends as it is set up: the notice comes with
// the scene's first frame, once, and neither the computer nor the player may act.
TEST_F(ComputerMatch, FormationWithoutAFirstActionEndsAtOnce) {
    Formation f;
    f.put(0, 8, Chess + 7, 1).put(1, 8, Stone, 1).put(0, 7, Stone, 1).put(1, 7, Stone, 1);
    f.put(8, 0, Shogi + 7, 0).put(6, 2, Shogi, 0);
    SceneDriver d(startComputer(f, "stuck-at-start", SecondSide, 3));
    MatchBoard& b = d.board();
    ASSERT_TRUE(b.pos.standsStill());
    SceneDriver::answer(400, 312);
    EXPECT_GT(d.frame(400, 598), 0) << "no notice";
    EXPECT_EQ(d.game().hooks.lastNotice, "先攻は指せる手がありません。膠着のため引き分けです");
    d.idle(30);
    EXPECT_EQ(b.actionsPlayed(), 0);
    EXPECT_FALSE(d.game().engine->busy());
    EXPECT_EQ(d.game().barText(), "対局終了 — 膠着で引き分け（0手）");
}

// An action of the engine carrying a promotion is played as it is, with no dialog.
TEST_F(ComputerMatch, EnginePromotionNeedsNoDialog) {
    Formation f;
    f.put(4, 3, Shogi, 1).put(4, 8, Shogi + 7, 1).put(0, 0, Shogi + 7, 0);
    SceneDriver d(startMatch(f, "engine-promotion"));
    const long frames = platform::frameCount();
    platform::setFrameHook([](long) { platform::requestClose(); });  // a dialog would end at once
    EXPECT_TRUE(submitEngineAction(d.board(), moveCode(Shogi + 8, 4, 3, 4, 2)));
    platform::setFrameHook(nullptr);
    EXPECT_EQ(platform::frameCount(), frames);
    EXPECT_EQ(PieceView(d.board().at(4, 2))->kind(), Shogi + 8);
    // Not legal now (the second player is to move): refused, nothing played.
    EXPECT_FALSE(submitEngineAction(d.board(), moveCode(0, 4, 2, 4, 1)));
    EXPECT_EQ(d.board().actionsPlayed(), 1);
}

// The hint: a winning capture found and both of its cells marked; a drop when only drops are
// legal, with its hand entry marked; the marks go with the next action.
TEST_F(ComputerMatch, HintMarksALegalActionUntilTheNextAction) {
    struct Case {
        const char* name;
        Formation formation;
        ActionCode expected;  // -1: any legal drop
    };
    Formation capture;
    capture.put(4, 8, Shogi + 7, 1).put(0, 6, Shogi + 6, 1).put(0, 0, Chess + 7, 0);
    capture.put(8, 0, Shogi, 0);
    Formation dropOnly;
    dropOnly.put(0, 8, Chess + 7, 1).put(1, 8, Stone, 1).put(0, 7, Stone, 1).put(1, 7, Stone, 1);
    dropOnly.put(8, 0, Shogi + 7, 0).hand(1, 0, 2);
    const Case cases[] = {{"rook takes the king", capture, moveCode(0, 0, 6, 0, 0)},
                          {"only drops", dropOnly, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneDriver d(startMatch(c.formation, "hint"));
        d.warmUp();
        MatchBoard& b = d.board();
        ASSERT_TRUE(d.game().hintButton.enabled);
        d.click(hintX, hintY);
        ASSERT_TRUE(runUntil(d, [&] { return b.hint >= 0; }));
        d.idle(1);
        EXPECT_TRUE(isLegal(b.pos, b.hint)) << b.hint;
        EXPECT_FALSE(d.game().hintButton.enabled);
        const ActionCode hint = b.hint;
        if (c.expected >= 0) {
            EXPECT_EQ(b.hint, c.expected);
            EXPECT_COLOUR(boxPixel(hint.from().x, hint.from().y), hintBox);
        } else {
            ASSERT_EQ(hint.type(), Drop);
            EXPECT_EQ(b.handFirst.markedEntry, 0);
            EXPECT_COLOUR(SceneDriver::pixel(20, panelSlot0Y - 28), hintBox);
        }
        EXPECT_COLOUR(boxPixel(hint.to().x, hint.to().y), hintBox);
        // A plain cell stays plain.
        EXPECT_COLOUR(boxPixel(5, 4), plainBox);

        // The player plays something else: the marks go.
        if (c.expected >= 0) {
            d.click(centreX(4), centreY(8));
            d.click(centreX(4), centreY(7));
        } else {
            d.click(firstPanelSlot0X, panelSlot0Y);
            d.click(centreX(4), centreY(4));
        }
        d.idle(1);
        EXPECT_EQ(b.actionsPlayed(), 1);
        EXPECT_EQ(b.hint, -1);
        EXPECT_EQ(b.handFirst.markedEntry, -1);
        if (!(hint.to().x == 4 && (hint.to().y == 7 || hint.to().y == 4))) {
            EXPECT_COLOUR(boxPixel(hint.to().x, hint.to().y), plainBox);
        }
    }
}

// Online there is no engine and no hint button.
TEST_F(ComputerMatch, NoHintOnline) {
    Formation f;
    f.put(4, 8, Shogi + 7, 1).put(4, 0, Shogi + 7, 0);
    auto game = std::make_unique<MainGame>(settings, sounds, 5, f.write("online-hint"), -1);
    EXPECT_EQ(game->engine, nullptr);
}
