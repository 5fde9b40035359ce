// The match scene and its record: the takeback button at one PC and against the computer, a
// match started from a record through the scene routes, whose turn it is (the framed hand panel
// and the description bar) in both views, and a record that cannot be written said once in the
// bar while the match goes on.

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <random>

#include "app/main_menu.h"
#include "app/scene_routes.h"
#include "match/match_engine.h"
#include "match/turn_display.h"
#include "match_scene_support.h"
#include "records/record.h"
#include "rules/actions.h"
#include "rules/play.h"
#include "tests/support/search_stop.h"

using namespace matchtest;
namespace fs = std::filesystem;

namespace {

constexpr int Chess = 300, Shogi = 400;
constexpr int takebackX = 56, takebackY = 500;
constexpr platform::Color frameColour{turnFrameRed, turnFrameGreen, turnFrameBlue};

// Kings far apart, pawns and a rook for each side, so every turn has quiet actions.
Formation opening() {
    Formation f;
    f.put(4, 8, Shogi + 7, 1).put(7, 7, Shogi + 6, 1);
    for (int x : {0, 2, 4, 6}) f.put(x, 6, Shogi, 1);
    f.put(4, 0, Chess + 7, 0).put(0, 0, Chess + 3, 0);
    for (int x : {1, 3, 5, 7}) f.put(x, 1, Chess, 0);
    return f;
}

// The first legal action of the side to move (the legal list's order is fixed).
ActionCode firstLegal(const Position& pos) {
    ActionList legal;
    legalActions(pos, legal);
    EXPECT_FALSE(legal.empty());
    return legal.empty() ? -1 : legal[0];
}

bool runUntil(SceneDriver& d, const std::function<bool()>& done, int frames = 3000) {
    for (int i = 0; i < frames && !done(); ++i) d.frame(400, 598);
    return done();
}

GameRecord writtenRecord(MainGame& game) {
    game.match().flushRecord();
    GameRecord read;
    const std::optional<RecordError> refused =
        readRecordFile(game.match().recorder()->path(), read);
    EXPECT_FALSE(refused) << (refused ? refused->text() : "");
    return read;
}

// Frame pixels just outside the left (first player's) and right (second player's) panels.
bool framedLeft() {
    return near(SceneDriver::pixel(16 - 2, 240), frameColour);
}
bool framedRight() {
    return near(SceneDriver::pixel(704 + 64 + 1, 240), frameColour);
}

// The other PC: it sends the codes queued in `incoming`, one a poll.
class ScriptedLink : public PeerLink {
public:
    void send(ActionCode) override {}
    int poll(PeerSink& match) override {
        if (incoming.empty()) return 0;
        EXPECT_FALSE(match.takeFromPeer(incoming.front()));
        incoming.erase(incoming.begin());
        return 0;
    }
    void close(PeerSink&) override {}
    std::vector<ActionCode> incoming;
};

}  // namespace

class RecordScene : public MatchSceneTest {
protected:
    std::unique_ptr<MainGame> startComputer(const std::string& name, Side computerSide, int level) {
        return std::make_unique<MainGame>(settings, sounds, opening().write(name),
                                          ComputerSetup{computerSide, level, 11});
    }
};

// At one PC the button takes back one action at a time, down to the setup, and the file loses
// each; with nothing to take back it does nothing.
TEST_F(RecordScene, TakebackButtonAtOnePcUndoesTheLastAction) {
    SceneDriver d(startMatch(opening(), "takeback-one-pc"));
    d.warmUp();
    MatchBoard& b = d.board();
    const Position start = b.pos;
    d.click(takebackX, takebackY);
    EXPECT_FALSE(d.game().takebackButton.enabled);
    EXPECT_TRUE(b.pos == start);

    std::vector<Position> seen{start};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(submitEngineAction(b, firstLegal(b.pos)));
        seen.push_back(b.pos);
    }
    d.idle(1);
    EXPECT_TRUE(d.game().takebackButton.enabled);
    for (int left = 2; left >= 0; --left) {
        d.click(takebackX, takebackY);
        ASSERT_EQ(b.actionsPlayed(), left);
        EXPECT_TRUE(b.pos == seen[static_cast<std::size_t>(left)]) << left << " actions left";
        EXPECT_EQ(writtenRecord(d.game()).actions.size(), static_cast<std::size_t>(left));
    }
    d.click(takebackX, takebackY);
    EXPECT_EQ(b.actionsPlayed(), 0);
    EXPECT_FALSE(d.game().takebackButton.enabled);
}

// Taking back the action that won: the file is written again with the result of the position
// it goes back to (unfinished, both kings standing), and the match goes on.
TEST_F(RecordScene, TakebackOfTheWinningActionRewritesTheResult) {
    Formation f;
    f.put(4, 8, Shogi + 7, 1).put(0, 0, Chess + 3, 1);
    f.put(4, 0, Chess + 7, 0).put(8, 1, Chess, 0);
    SceneDriver d(startMatch(f, "takeback-win"));
    d.warmUp();
    MatchBoard& b = d.board();
    auto takeTheKing = [&] {
        d.click(centreX(0), centreY(0));
        SceneDriver::answer(400, 312);  // the victory notice
        EXPECT_GT(d.click(centreX(4), centreY(0)), 0) << "no victory notice";
    };
    takeTheKing();
    ASSERT_EQ(b.pos.winner, 1);
    EXPECT_EQ(*writtenRecord(d.game()).tag("Result"), "first");

    d.idle(1);
    EXPECT_TRUE(d.game().takebackButton.enabled);
    d.click(takebackX, takebackY);
    ASSERT_EQ(b.actionsPlayed(), 0);
    EXPECT_TRUE(b.running());
    const GameRecord read = writtenRecord(d.game());
    EXPECT_TRUE(read.actions.empty());
    EXPECT_EQ(*read.tag("Result"), "*");
    EXPECT_EQ(d.game().match().recorder()->writeError(), "");
    // The match goes on, and the win is recorded again.
    takeTheKing();
    EXPECT_EQ(b.pos.winner, 1);
    EXPECT_EQ(*writtenRecord(d.game()).tag("Result"), "first");
}

// Against the computer the button goes back to the player's previous turn, whichever side the
// computer plays; while the computer has only made its opening action there is nothing to take
// back.
TEST_F(RecordScene, TakebackAgainstTheComputerGoesBackToThePlayersTurn) {
    for (Side computer : {SecondSide, FirstSide}) {
        SCOPED_TRACE(computer == SecondSide ? "computer second" : "computer first");
        SceneDriver d(startComputer("takeback-computer", computer, 1));
        d.warmUp();
        MatchBoard& b = d.board();
        const Side player = computer == FirstSide ? SecondSide : FirstSide;
        ASSERT_TRUE(runUntil(d, [&] { return b.turn() == player && !d.game().engine->busy(); }));
        const long opening = b.actionsPlayed();  // 1 when the computer moved first
        d.click(takebackX, takebackY);
        EXPECT_EQ(b.actionsPlayed(), opening) << "nothing of the player's to take back";
        const Position playersTurn = b.pos;

        ASSERT_TRUE(submitEngineAction(b, firstLegal(b.pos)));
        ASSERT_TRUE(runUntil(d, [&] { return b.actionsPlayed() == opening + 2; }))
            << "the computer did not answer";
        d.click(takebackX, takebackY);
        EXPECT_EQ(b.actionsPlayed(), opening);
        EXPECT_TRUE(b.pos == playersTurn);
        EXPECT_EQ(b.turn(), player);
        EXPECT_EQ(writtenRecord(d.game()).actions.size(), static_cast<std::size_t>(opening));
        // The computer does not move in the player's turn it was set back to.
        d.idle(20);
        EXPECT_EQ(b.actionsPlayed(), opening);
    }
}

// A takeback while the computer thinks stops its search and gives the player the turn back.
TEST_F(RecordScene, TakebackWhileTheComputerThinksStopsItsSearch) {
    SceneDriver d(startComputer("takeback-thinking", SecondSide, 5));
    d.warmUp();
    MatchBoard& b = d.board();
    const Position start = b.pos;
    ASSERT_TRUE(submitEngineAction(b, firstLegal(b.pos)));
    ASSERT_TRUE(runUntil(
        d, [&] { return d.game().engine->thinking(); }, 50));
    ASSERT_TRUE(searchstop::waitUntilInSearch(d.game().engine->searchWorker()));
    d.click(takebackX, takebackY);
    EXPECT_FALSE(d.game().engine->busy());
    EXPECT_TRUE(searchstop::leftPromptly(d.game().engine->searchWorker()));
    EXPECT_EQ(b.actionsPlayed(), 0);
    EXPECT_TRUE(b.pos == start);
    d.idle(5);
    EXPECT_FALSE(d.game().engine->busy()) << "no search in the player's turn";
}

// The side to move is framed and named in the bar, in the plain view and in the turned one
// (against a computer that moves first, and online as the second player); the thinking text
// comes first while the computer thinks; online the bar also says whose turn it is there.
TEST_F(RecordScene, WhoseTurnIsFramedAndSaidInBothViews) {
    // One PC, plain view.
    {
        SceneDriver d(startMatch(opening(), "turn-one-pc"));
        d.warmUp();
        EXPECT_EQ(d.board().flipped, 0);
        EXPECT_EQ(d.game().barText(), "先攻の番です — 1手目");
        EXPECT_TRUE(framedLeft());
        EXPECT_FALSE(framedRight());
        ASSERT_TRUE(submitEngineAction(d.board(), firstLegal(d.board().pos)));
        d.idle(1);
        EXPECT_EQ(d.game().barText(), "後攻の番です — 2手目");
        EXPECT_FALSE(framedLeft());
        EXPECT_TRUE(framedRight());
    }
    // Against a computer that moves first: the player's view is turned.
    {
        SceneDriver d(startComputer("turn-computer", FirstSide, 5));
        d.warmUp();
        EXPECT_EQ(d.board().flipped, 1);
        ASSERT_TRUE(runUntil(
            d, [&] { return d.game().engine->thinking(); }, 50));
        EXPECT_EQ(d.game().barText(), d.game().thinkingText());
        EXPECT_TRUE(framedLeft());
        ASSERT_TRUE(runUntil(d, [&] { return d.board().actionsPlayed() == 1; }));
        d.idle(1);
        EXPECT_EQ(d.game().barText(), "後攻の番です — 2手目（あなたの番）");
        EXPECT_TRUE(framedRight());
        EXPECT_FALSE(framedLeft());
    }
    // Online, this PC plays second: turned view, no takeback button.
    {
        auto owned = std::make_unique<ScriptedLink>();
        ScriptedLink& link = *owned;
        auto game = std::make_unique<MainGame>(settings, sounds, 7, opening().write("turn-online"),
                                               -1, std::move(owned));
        game->connectNotice = 0;
        SceneDriver d(std::move(game));
        d.warmUp();
        EXPECT_EQ(d.board().flipped, 1);
        EXPECT_EQ(d.game().barText(), "先攻の番です — 1手目（相手の番）");
        EXPECT_TRUE(framedLeft());
        EXPECT_FALSE(d.game().engine);
        link.incoming.push_back(firstLegal(d.board().pos));
        d.idle(1);
        d.click(takebackX, takebackY);
        EXPECT_EQ(d.board().actionsPlayed(), 1) << "no takeback online";
        EXPECT_EQ(d.game().barText(), "後攻の番です — 2手目（あなたの番）");
        EXPECT_TRUE(framedRight());
    }
}

// The players of an online match's record: this PC's side is "human", the other the address.
TEST_F(RecordScene, OnlineRecordNamesTheOtherPcByItsAddress) {
    auto game = std::make_unique<MainGame>(settings, sounds, 7, opening().write("online-tags"), -1,
                                           std::make_unique<ScriptedLink>());
    game->setPeerAddress("192.0.2.7");
    const GameRecord& record = game->match().recorder()->record();
    EXPECT_EQ(*record.tag("First"), "online 192.0.2.7");
    EXPECT_EQ(*record.tag("Second"), "human");
    EXPECT_EQ(*record.tag("Formation"), "online-tags.board");
}

// A match from a record starts at the record's position after the chosen number of its actions,
// at one PC or against the computer, and is recorded as a new file that names its source.
TEST_F(RecordScene, MatchFromRecordStartsAtItsPosition) {
    // The source: a short match at one PC, as the game wrote it.
    fs::path source;
    GameRecord played;
    {
        SceneDriver d(startMatch(opening(), "source-match"));
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(submitEngineAction(d.board(), firstLegal(d.board().pos)));
        played = writtenRecord(d.game());
        source = d.game().match().recorder()->path();
    }
    ASSERT_EQ(played.actions.size(), 5u);
    ASSERT_EQ(*played.tag("Result"), "*");

    struct Case {
        const char* name;
        int asked;           // RouteRequest::recordActions
        std::size_t starts;  // the actions the match starts after
        int level;           // 0 at one PC
    } cases[] = {
        {"one PC, three actions", 3, 3, 0},
        {"one PC, all of them (an unfinished match resumed)", -1, 5, 0},
        {"one PC, more than there are", 40, 5, 0},
        {"against the computer, two actions", 2, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RouteRequest request{Route::Match};
        request.recordFile = source.string();
        request.recordActions = c.asked;
        request.computerLevel = c.level;
        request.playerFirst = true;
        std::unique_ptr<GameLoop> scene = makeScene(request, settings, sounds, nullptr);
        auto* game = dynamic_cast<MainGame*>(scene.get());
        ASSERT_TRUE(game);
        scene.release();
        SceneDriver d{std::unique_ptr<MainGame>(game)};
        MatchBoard& b = d.board();
        ASSERT_TRUE(b.pos == *positionAfter(played, c.starts));
        EXPECT_EQ(b.actionsPlayed(), static_cast<long>(c.starts));
        EXPECT_EQ(d.game().match().seatOf(SecondSide), c.level ? Seat::Computer : Seat::Here);

        // One more action (the player's, or the computer's answer to it) writes the new record.
        if (b.turn() == FirstSide || !c.level) {
            ASSERT_TRUE(submitEngineAction(b, firstLegal(b.pos)));
        }
        d.idle(1);
        const GameRecord now = writtenRecord(d.game());
        EXPECT_NE(d.game().match().recorder()->path(), source);
        ASSERT_GE(now.actions.size(), c.starts + 1);
        for (std::size_t i = 0; i < c.starts; ++i)
            EXPECT_EQ(now.actions[i].code, played.actions[i].code);
        EXPECT_EQ(now.setup, played.setup);
        EXPECT_EQ(*now.tag("Source"), source.filename().string());
        EXPECT_EQ(*now.tag("SourceActions"), std::to_string(c.starts));
        EXPECT_EQ(*now.tag("Formation"), "source-match.board");
        EXPECT_EQ(*now.tag("Second"), c.level ? "computer 1" : "human");
    }

    // A source under a name that is no tag value as it stands (copied from another PC) is named
    // in the tag's escaped spelling, and the new record is still written.
    const fs::path foreign = source.parent_path() / " copied\xE9.kolrec";
    fs::copy_file(source, foreign);
    RouteRequest request{Route::Match};
    request.recordFile = foreign.string();
    std::unique_ptr<GameLoop> scene = makeScene(request, settings, sounds, nullptr);
    auto* game = dynamic_cast<MainGame*>(scene.get());
    ASSERT_TRUE(game);
    scene.release();
    SceneDriver d{std::unique_ptr<MainGame>(game)};
    ASSERT_TRUE(submitEngineAction(d.board(), firstLegal(d.board().pos)));
    d.idle(1);
    EXPECT_EQ(*writtenRecord(d.game()).tag("Source"), "%20copied%E9.kolrec");
    EXPECT_EQ(d.game().match().recorder()->writeError(), "");
}

// A record that cannot be read is said, and the title comes instead of a match.
TEST_F(RecordScene, UnreadableRecordIsSaidAndTheTitleComes) {
    const fs::path bad = workDir() / "bad.kolrec";
    std::ofstream(bad) << "kolvaro-record 7\n";
    RouteRequest request{Route::Match};
    request.recordFile = bad.string();
    platform::queueInput(headless::idle(10, 400, 312));
    platform::queueInput(headless::click(400, 312));
    std::unique_ptr<GameLoop> scene = makeScene(request, settings, sounds, nullptr);
    EXPECT_TRUE(dynamic_cast<MainMenu*>(scene.get()));
    EXPECT_LE(platform::pendingInput(), 1u) << "the notice took the click (its release may stay)";
    EXPECT_FALSE(platform::windowClosed());
}

// A record that cannot be written is said once in the description bar, for a while; the match
// goes on, and the next failure is not said again.
TEST_F(RecordScene, UnwritableRecordIsSaidOnceInTheBar) {
    const fs::path records = workDir() / "records";
    fs::remove_all(records);
    std::ofstream(records) << "a file where the folder should be";
    SceneDriver d(startMatch(opening(), "unwritable"));
    d.warmUp();
    MatchBoard& b = d.board();
    ASSERT_TRUE(submitEngineAction(b, firstLegal(b.pos)));
    d.game().match().flushRecord();
    d.idle(1);
    const std::string said = d.game().barText();
    EXPECT_EQ(said.rfind(recordFailureText, 0), 0u) << said;
    EXPECT_GT(said.size(), std::string(recordFailureText).size()) << "with its reason";
    // The notice's time runs out; a second failure is not said again.
    d.game().barNoticeFrames = 1;
    d.idle(1);
    ASSERT_TRUE(submitEngineAction(b, firstLegal(b.pos)));
    d.game().match().flushRecord();
    d.idle(2);
    EXPECT_EQ(d.game().barText(), "先攻の番です — 3手目");
    EXPECT_EQ(b.actionsPlayed(), 2);
    EXPECT_NE(d.game().match().recorder()->writeError(), "");
    fs::remove(records);
}
