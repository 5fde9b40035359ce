// The records list and the replay viewer run headless with scripted input over the generated
// pictures: list order and pages, broken records, stepping through a match with every control
// while the board shows the records layer's own positions, and the match that starts from one.

#include <filesystem>
#include <memory>

#include "app/main_menu.h"
#include "app/scene_routes.h"
#include "match/board_draw.h"
#include "match/clock_panel.h"
#include "match/turn_display.h"
#include "replay/records_scene.h"
#include "tests/replay/replay_fixtures.h"
#include "tests/support/headless_fixture.h"

namespace fs = std::filesystem;
using namespace headless;

namespace {

// Centres of the controls.
constexpr int nextX = 352, prevX = 64, pageY = 476, viewX = 600, viewY = 478;
// The list's back button.
constexpr int listBackX = 680, listBackY = 550;
// The step buttons stand in two rows: first and back on the upper one, forward and last on the
// lower, with first and forward sharing one column.
constexpr int firstX = 29, backX = 77, stepTopY = 486, forwardX = 29, lastX = 77, stepLowY = 518;
// Automatic play and the turn button share one column under the steps.
constexpr int autoX = 53, autoY = 550, turnX = 53, turnY = 582;
// Match from here and back to the list, in one column on the viewer's right.
constexpr int fromHereX = 744, fromHereY = 500, toListX = 744, toListY = 564;
// The answers of the match-from-here dialog, one above another at dialogX.
constexpr int dialogX = 400, onePcY = 258, computerY = 298, dialogBackY = 354;

// Rows are 44 pixels apart: entry 0 at y 36, entry 2 at 124.
int entryY(int i) {
    return 36 + 44 * i;
}
constexpr int entryX = 208;

// Day 3 at 9 o'clock gives "20261203-090000" plus the extension; the hour orders two records of
// one day, so (1, 9) lists above (1, 8).
std::string recordName(int day, int hour) {
    char name[64];
    std::snprintf(name, sizeof name, "202612%02d-%02d0000", day, hour);
    return name + std::string(recordExtension);
}

class RecordsSceneTest : public HeadlessTempDirTest {
protected:
    void SetUp() override {
        // The base set-up runs first so the temporary directory exists before the folder is taken
        // from it.
        HeadlessTempDirTest::SetUp();
        folder = tempDirectory() / "records";
    }

    std::unique_ptr<RecordsScene> openList() {
        // Each time the scene asks for a computer opponent the count goes up and the set answer is
        // returned, so a test can show whether the dialog reached it.
        return std::make_unique<RecordsScene>(settings, sounds, folder, [this] {
            ++asked;
            return answer;
        });
    }
    // Runs the scene through exactly these input frames.
    static void play(GameLoop& scene, const std::vector<platform::InputFrame>& frames) {
        // One frame runs for each queued input frame.
        platform::queueInput(frames);
        runFrames(scene, static_cast<int>(frames.size()));
    }
    // A click that the owner of a fresh mouse takes: rest past its warm-up first.
    static std::vector<platform::InputFrame> clickAfterRest(int x, int y) {
        // Eleven idle frames at the spot come before the click itself.
        return idle(11, x, y) + click(x, y);
    }
    // Opens entry `i` of the list in the viewer (choose it, then open it).
    void openEntry(RecordsScene& list, int i) {
        // The first click only chooses the entry; the second, on the chosen entry, opens it.
        play(list, clickAfterRest(entryX, entryY(i)) + click(entryX, entryY(i)));
        ASSERT_TRUE(list.viewer) << "entry " << i << " did not open";
        // The viewer is a fresh owner of the mouse, so it rests eleven frames too; later clicks in
        // the viewer then need no rest of their own.
        play(list, idle(11, 400, 300));
    }

    fs::path folder;
    std::optional<ComputerOpponent> answer;  // what the computer dialog answers
    int asked = 0;
};

// True when the screen cell of board cell (x, y) shows the last action's blue mark in its corner.
bool markedBlue(const MatchBoard& board, int x, int y) {
    // Samples two pixels in from the cell's top-left screen corner.
    const platform::Color c =
        platform::readPixel(cellScreenX(board, x, y) + 2, cellScreenY(board, x, y) + 2);
    // The pixel counts as blue when its blue exceeds its red by more than 40.
    return c.b > c.r + 40;
}

TEST_F(RecordsSceneTest, ListsNewestFirstTenToAPage) {
    // Days 1 to 12 at 9 o'clock, with seeds 0 to 11.
    for (int i = 0; i < 12; ++i)
        replaytest::writeRecord(folder / recordName(1 + i, 9),
                                replaytest::randomGame("混成軍.board", i, 3));
    auto list = openList();
    auto shown = [&] {
        std::vector<std::string> names;
        for (const RecordSummary& e : list->entries) names.push_back(e.fileName);
        return names;
    };
    std::vector<std::string> firstPage, secondPage = {recordName(2, 9), recordName(1, 9)};
    // Newest first: days 12 down to 3 fill the first page, leaving days 2 and 1 for the second.
    for (int day = 12; day >= 3; --day) firstPage.push_back(recordName(day, 9));
    EXPECT_EQ(shown(), firstPage);
    play(*list, clickAfterRest(nextX, pageY));
    EXPECT_EQ(shown(), secondPage);
    EXPECT_EQ(list->page, 1);
    // At the last page, next keeps the page.
    play(*list, clickAfterRest(nextX, pageY));  // no page after the last
    EXPECT_EQ(shown(), secondPage);
    play(*list, clickAfterRest(prevX, pageY));
    EXPECT_EQ(shown(), firstPage);
    // The arrow keys turn the pages too.
    platform::InputFrame right = frame(400, 300);
    right.keys = platform::KeyRight;
    play(*list, {right});
    EXPECT_EQ(shown(), secondPage);
}

TEST_F(RecordsSceneTest, ABrokenRecordShowsItsLineAndDoesNotOpen) {
    // Newest first, the entries are the day-4 record, then day 3, then the good day-2 one.
    replaytest::writeRecord(folder / recordName(2, 9),
                            replaytest::randomGame("混成軍.board", 1, 4));
    replaytest::writeText(folder / recordName(3, 9),
                          "kolvaro-record 1\nDate: 2026-12-03T09:00:00+09:00\nFirst human\n");
    replaytest::writeText(folder / recordName(4, 9), "kolvaro-record 7\n");
    auto list = openList();
    ASSERT_EQ(list->entries.size(), 3u);
    ASSERT_TRUE(list->entries[0].error);
    EXPECT_EQ(list->entries[0].error->line, 1) << list->entries[0].error->text();
    ASSERT_TRUE(list->entries[1].error);
    // "First human" has no colon after the tag, and it is the third line.
    EXPECT_EQ(list->entries[1].error->line, 3) << list->entries[1].error->text();
    EXPECT_FALSE(list->entries[2].error);
    // Chosen and asked to open, a broken record stays in the list.
    play(*list, clickAfterRest(entryX, entryY(1)) + click(entryX, entryY(1)) +
                    clickAfterRest(viewX, viewY));
    EXPECT_EQ(list->selected, 1);
    EXPECT_FALSE(list->viewer);
    // The view button is disabled while a broken record is chosen.
    EXPECT_FALSE(list->viewButton.enabled);
    play(*list, clickAfterRest(entryX, entryY(2)) + click(entryX, entryY(2)));
    // The good record below opens with the same two clicks.
    EXPECT_TRUE(list->viewer);
}

TEST_F(RecordsSceneTest, AnEmptyFolderListsNothingAndBackGoesToTheTitle) {
    auto list = openList();
    EXPECT_TRUE(list->entries.empty());
    EXPECT_FALSE(list->folderFailed);
    // With no entries nothing is chosen, so the view button opens nothing.
    EXPECT_EQ(list->selected, -1);
    play(*list, clickAfterRest(viewX, viewY));
    EXPECT_FALSE(list->viewer);
    play(*list, clickAfterRest(listBackX, listBackY));
    ASSERT_TRUE(list->finished);
    EXPECT_EQ(list->request.route, Route::Title);
}

TEST_F(RecordsSceneTest, TheViewerStepsForwardAndBackThroughTheMatch) {
    const GameRecord game = replaytest::randomGame("混成軍.board", 7, 16);
    // The random game must reach all sixteen actions for the steps below to count them.
    ASSERT_EQ(game.actions.size(), 16u);
    replaytest::writeRecord(folder / recordName(1, 9), game);
    auto list = openList();
    openEntry(*list, 0);
    ReplayViewer& viewer = *list->viewer;
    // expectAt(n) checks that the timeline, the board position and the last-action mark all agree
    // with n actions played.
    auto expectAt = [&](std::size_t n) {
        ASSERT_EQ(viewer.timeline.shown(), n);
        EXPECT_EQ(viewer.board.pos, *positionAfter(game, n)) << "after " << n;
        if (n == 0) {
            // At the setup there is no last action, so lastX is -1.
            EXPECT_EQ(viewer.board.lastX, -1);
            return;
        }
        const ActionCode code = game.actions[n - 1].code;
        const CodeCell from = code.from(), to = code.to();
        EXPECT_EQ(viewer.board.lastX, to.x);
        EXPECT_EQ(viewer.board.lastY, to.y);
        EXPECT_TRUE(markedBlue(viewer.board, to.x, to.y)) << "after " << n;
        // The source cell is checked only for a move; other kinds of action are checked on their
        // target cell alone.
        if (code.type() == Move) {
            EXPECT_TRUE(markedBlue(viewer.board, from.x, from.y)) << "after " << n;
        }
    };
    expectAt(0);
    for (std::size_t n = 1; n <= game.actions.size(); ++n) {
        // Each step is a click followed by one idle frame before the check.
        play(*list, click(forwardX, stepLowY) + idle(1, forwardX, stepLowY));
        expectAt(n);
    }
    // Counts n down from 15 to 0, one back step each.
    for (std::size_t n = game.actions.size(); n-- > 0;) {
        play(*list, click(backX, stepTopY) + idle(1, backX, stepTopY));
        expectAt(n);
    }
    play(*list, click(lastX, stepLowY) + idle(1, lastX, stepLowY));
    expectAt(game.actions.size());
    play(*list, click(firstX, stepTopY) + idle(1, firstX, stepTopY));
    expectAt(0);
    // Back to the list, which is as it was.
    play(*list, click(toListX, toListY));
    // Going back closes the viewer and keeps entry 0 chosen.
    EXPECT_FALSE(list->viewer);
    EXPECT_EQ(list->selected, 0);
}

TEST_F(RecordsSceneTest, KeysAndTheWheelStepAsTheButtons) {
    // Twelve actions on another formation.
    const GameRecord game = replaytest::randomGame("碁石対リバーシ.board", 3, 12);
    ASSERT_EQ(game.actions.size(), 12u);
    replaytest::writeRecord(folder / recordName(1, 9), game);
    auto list = openList();
    openEntry(*list, 0);
    ReplayViewer& viewer = *list->viewer;
    struct Case {
        const char* what;
        int keys, wheel;
        std::size_t from, to;
    } cases[] = {
        {"right", platform::KeyRight, 0, 5, 6},
        {"down", platform::KeyDown, 0, 5, 6},
        {"left", platform::KeyLeft, 0, 5, 4},
        {"up", platform::KeyUp, 0, 5, 4},
        {"home", platform::KeyHome, 0, 5, 0},
        {"end", platform::KeyEnd, 0, 5, 12},
        {"wheel toward", 0, -1, 5, 6},
        {"wheel away", 0, 1, 5, 4},
        {"left at the setup", platform::KeyLeft, 0, 0, 0},
        {"right at the end", platform::KeyRight, 0, 12, 12},
    };
    // Every case starts from its own position, set directly, and plays one frame with a key or a
    // wheel turn.
    for (const Case& c : cases) {
        viewer.showAction(c.from);
        platform::InputFrame f = frame(400, 300);
        f.keys = c.keys;
        // A wheel of -1 steps forward and +1 back; at the setup and at the end a step stays put.
        f.wheel = c.wheel;
        play(*list, {f});
        EXPECT_EQ(viewer.timeline.shown(), c.to) << c.what;
        EXPECT_EQ(viewer.board.pos, *positionAfter(game, c.to)) << c.what;
    }
    // Over a hand panel the wheel scrolls the panel, not the record.
    viewer.showAction(5);
    platform::InputFrame f = frame(48, 200);
    f.wheel = -1;
    play(*list, {f});
    EXPECT_EQ(viewer.timeline.shown(), 5u);
}

TEST_F(RecordsSceneTest, AutomaticPlayStepsOnceASecondAndStopsAtTheEnd) {
    const GameRecord game = replaytest::randomGame("混成軍.board", 2, 2);
    ASSERT_EQ(game.actions.size(), 2u);
    replaytest::writeRecord(folder / recordName(1, 9), game);
    auto list = openList();
    openEntry(*list, 0);
    ReplayViewer& viewer = *list->viewer;
    std::chrono::steady_clock::time_point now{};
    // The viewer reads time from this clock, so the test moves time by hand and frames cost none.
    viewer.clock = [&now] { return now; };
    using std::chrono::milliseconds;
    const milliseconds second = ReplayViewer::autoPlayInterval;
    // frame(later) moves the clock first, then runs one idle frame in which the viewer can step.
    const auto frame = [&](milliseconds later) {
        now += later;
        play(*list, idle(1, 400, 300));
    };
    // A second from the press, and a second from each step, whatever the frames between.
    play(*list, click(autoX, autoY));
    ASSERT_TRUE(viewer.autoPlay);
    // 999 ms after the press no step has come yet.
    frame(second - milliseconds(1));
    EXPECT_EQ(viewer.timeline.shown(), 0u) << "a millisecond early";
    // At exactly one second the first action is shown.
    frame(milliseconds(1));
    EXPECT_EQ(viewer.timeline.shown(), 1u);
    EXPECT_EQ(viewer.board.pos, *positionAfter(game, 1));
    // Without the clock moving, a hundred frames change nothing, so steps follow time, not frames.
    play(*list, idle(100, 400, 300));  // frames alone do not step
    // The next second counts from the step, not from the frames between.
    frame(second - milliseconds(1));
    EXPECT_EQ(viewer.timeline.shown(), 1u) << "a millisecond early";
    frame(milliseconds(1));
    EXPECT_EQ(viewer.timeline.shown(), 2u);
    EXPECT_EQ(viewer.board.pos, *positionAfter(game, 2));
    EXPECT_FALSE(viewer.autoPlay) << "the play stops at the end";
    // Started at the end it plays from the setup; a press stops it before its next step.
    play(*list, click(autoX, autoY));
    EXPECT_EQ(viewer.timeline.shown(), 0u);
    EXPECT_TRUE(viewer.autoPlay);
    frame(second - milliseconds(1));
    // Pressed again 999 ms in, before its step, play stops and ten more seconds step nothing.
    play(*list, click(autoX, autoY));
    EXPECT_FALSE(viewer.autoPlay);
    frame(10 * second);
    EXPECT_EQ(viewer.timeline.shown(), 0u);
}

TEST_F(RecordsSceneTest, TheTurnButtonShowsTheSecondPlayersView) {
    const GameRecord game = replaytest::randomGame("混成軍.board", 7, 6);
    replaytest::writeRecord(folder / recordName(1, 9), game);
    auto list = openList();
    openEntry(*list, 0);
    ReplayViewer& viewer = *list->viewer;
    // Shows the last action, whose target cell carries the mark.
    play(*list, click(lastX, stepLowY) + idle(1, lastX, stepLowY));
    const CodeCell to = game.actions.back().code.to();
    // The turn button toggles: the first press turns the board, the second turns it back.
    for (int turned : {1, 0}) {
        play(*list, click(turnX, turnY) + idle(1, turnX, turnY));
        ASSERT_EQ(viewer.board.flipped, turned);
        // The mark is on the turned cell: (8 - x, 8 - y) in the first player's view.
        EXPECT_EQ(cellScreenX(viewer.board, to.x, to.y), 112 + 64 * (turned ? 8 - to.x : to.x));
        EXPECT_TRUE(markedBlue(viewer.board, to.x, to.y)) << "turned " << turned;
    }
}

// A timed record shows both clocks under the hand panels as they stood at the action shown, the
// side to move's plate framed, with the steps drawn closer under them; an untimed one shows none
// and keeps the usual steps.
TEST_F(RecordsSceneTest, TheViewerShowsTheClocksAtTheActionShown) {
    GameRecord game = replaytest::randomGame("混成軍.board", 7, 4);
    ASSERT_EQ(game.actions.size(), 4u);
    // One 30-second period after 60 seconds of main time.
    game.setTag("TimeControl", "byoyomi 60 1x30");
    const std::int64_t times[] = {15000, 70000, 2000, 1000};
    // No text follows the times here.
    for (std::size_t i = 0; i < 4; ++i) game.actions[i].comment = thinkingTimeComment(times[i]);
    replaytest::writeRecord(folder / recordName(1, 9), game);
    GameRecord untimed = replaytest::randomGame("混成軍.board", 7, 4);
    replaytest::writeRecord(folder / recordName(1, 8), untimed);
    auto list = openList();
    openEntry(*list, 0);
    ReplayViewer& viewer = *list->viewer;
    // Each plate lies under its hand panel; the top centre of a plate takes the turn frame's
    // colour while that side runs.
    const ClockPlace firstPlace =
        clockPlaceUnder(viewer.board.handFirst.x, viewer.board.handFirst.y);
    const ClockPlace secondPlace =
        clockPlaceUnder(viewer.board.handSecond.x, viewer.board.handSecond.y);
    auto framed = [](ClockPlace p) {
        const platform::Color c = platform::readPixel(p.x + clockPanelWidth / 2, p.y);
        return c.r == turnFrameRed && c.g == turnFrameGreen && c.b == turnFrameBlue;
    };
    struct Case {
        std::size_t action;
        const char* first;  // main time shown, then the byoyomi line
        const char* second;
        bool firstRuns;
    };
    // Traced: the first spends 15 s, keeping 45; the second spends 70 s, the whole 60 and 10 more
    // inside its period, which stays; after the first's 2 s it has 43; the first side runs after
    // 0, 2 and 4 actions.
    const Case cases[] = {
        {0, "1:00 30秒 ×1", "1:00 30秒 ×1", true},
        {1, "0:45 30秒 ×1", "1:00 30秒 ×1", false},
        {2, "0:45 30秒 ×1", "0:00 30秒 ×1", true},
        {4, "0:43 30秒 ×1", "0:00 30秒 ×1", true},
    };
    for (const Case& c : cases) {
        viewer.showAction(c.action);
        // One frame draws the plates before their pixels are read.
        play(*list, idle(1, 400, 300));
        ASSERT_TRUE(viewer.clocks) << c.action;
        auto shown = [&](Side side) {
            const ClockFace face = clockFace(viewer.clocks->clock, side, viewer.clocks->now);
            // Every face here has a byoyomi line, so main and detail are always joined with a
            // space.
            return face.main + " " + face.detail;
        };
        EXPECT_EQ(shown(FirstSide), c.first) << c.action;
        EXPECT_EQ(shown(SecondSide), c.second) << c.action;
        EXPECT_EQ(framed(firstPlace), c.firstRuns) << c.action;
        EXPECT_EQ(framed(secondPlace), !c.firstRuns) << c.action;
    }
    // The steps start below the plates, clear of them.
    EXPECT_GE(viewer.firstButton.y, firstPlace.y + clockPanelHeight);
    EXPECT_GE(viewer.fromHereButton.y, secondPlace.y + clockPanelHeight);
    EXPECT_LE(viewer.turnButton.y + viewer.turnButton.height, 600);
    EXPECT_LE(viewer.listButton.y + viewer.listButton.height, 600);

    // The list button moves with the timed layout, so the click aims 8 pixels inside its top
    // rather than at toListY.
    play(*list, click(toListX, viewer.listButton.y + 8) + idle(2, 400, 300));
    ASSERT_FALSE(list->viewer);
    // Entry 1 is the untimed record of 8 o'clock.
    openEntry(*list, 1);
    EXPECT_FALSE(list->viewer->clocks);
    // Untimed, the steps stay at their usual height of 472.
    EXPECT_EQ(list->viewer->firstButton.y, 472);
}

TEST_F(RecordsSceneTest, TheViewerOpensInTheViewOfThePlayerAtThisPc) {
    const struct {
        const char *first, *second;
        int flipped;
    } cases[] = {
        {"human", "computer 3", 0},      {"computer 3", "human", 1},      {"human", "human", 0},
        {"online 10.0.0.2", "human", 1}, {"human", "online 10.0.0.2", 0},
    };
    for (const auto& c : cases) {
        GameRecord game = replaytest::randomGame("混成軍.board", 1, 2);
        game.setTag("First", c.first);
        game.setTag("Second", c.second);
        // Built straight from the record, without the list.
        ReplayViewer viewer(settings, sounds, folder / "x.kolrec", game, nullptr);
        EXPECT_EQ(viewer.board.flipped, c.flipped) << c.first << " / " << c.second;
    }
}

TEST_F(RecordsSceneTest, MatchFromHereSendsTheShownPosition) {
    const GameRecord game = replaytest::randomGame("混成軍.board", 7, 10);
    replaytest::writeRecord(folder / recordName(1, 9), game);
    struct Case {
        const char* what;
        int answerY;
        std::optional<ComputerOpponent> computer;
        bool starts;
        int level;
        bool playerFirst;
    } cases[] = {
        {"one PC", onePcY, std::nullopt, true, 0, true},
        {"the computer", computerY, ComputerOpponent{4, false, 77, {}}, true, 4, false},
        {"the computer, then back", computerY, std::nullopt, false, 0, true},
        {"back", dialogBackY, std::nullopt, false, 0, true},
    };
    for (const Case& c : cases) {
        auto list = openList();
        openEntry(*list, 0);
        // The match should begin from the position after six actions.
        list->viewer->showAction(6);
        answer = c.computer;
        asked = 0;
        play(*list,
             click(fromHereX, fromHereY) + clickAfterRest(dialogX, c.answerY) + idle(1, 400, 300));
        // Only the computer choice consults the callback; a null answer there leaves the viewer
        // open, as back does.
        EXPECT_EQ(asked, c.answerY == computerY ? 1 : 0) << c.what;
        ASSERT_EQ(list->finished, c.starts) << c.what;
        if (!c.starts) {
            EXPECT_TRUE(list->viewer) << c.what;
            continue;
        }
        const RouteRequest& r = list->request;
        EXPECT_EQ(r.route, Route::Match) << c.what;
        EXPECT_EQ(fs::path(r.recordFile), folder / recordName(1, 9)) << c.what;
        // The request carries the record's file and the count of actions to replay, not a
        // position.
        EXPECT_EQ(r.recordActions, 6) << c.what;
        EXPECT_EQ(r.computerLevel, c.level) << c.what;
        EXPECT_EQ(r.playerFirst, c.playerFirst) << c.what;
        if (c.computer) {
            EXPECT_EQ(r.computerSeed, 77u) << c.what;
        }
        // Neither side is given a peer.
        EXPECT_EQ(r.firstPeer, -1);
        EXPECT_EQ(r.secondPeer, -1);
    }
}

// An unfinished record says at its end that it can be continued; a finished one cannot be
// continued from its end, only from before it.
TEST_F(RecordsSceneTest, OnlyAPositionStillInPlayCanBeContinued) {
    GameRecord finished;
    // Seeds are tried until a random game ends with a win for either side; the last seed tried is
    // kept if none does.
    for (unsigned seed = 1; seed < 200; ++seed) {
        finished = replaytest::randomGame("混成軍.board", seed, 400, "2026-12-01T09:00:00Z", true);
        if (*finished.tag("Result") == "first" || *finished.tag("Result") == "second") break;
    }
    ASSERT_NE(*finished.tag("Result"), "*") << "no random game ended";
    replaytest::writeRecord(folder / recordName(1, 9), finished);
    // Day 2 is newer, so this unfinished eight-action record is entry 0 and the finished one entry
    // 1.
    replaytest::writeRecord(folder / recordName(2, 9),
                            replaytest::randomGame("混成軍.board", 5, 8));
    auto list = openList();
    EXPECT_TRUE(list->entries[0].unfinished());
    EXPECT_FALSE(list->entries[1].unfinished());

    openEntry(*list, 0);
    // Eight is this record's end, where the status still reads 未完 and from-here stays enabled.
    list->viewer->showAction(8);
    EXPECT_NE(list->viewer->statusText().find("未完"), std::string::npos)
        << list->viewer->statusText();
    EXPECT_TRUE(list->viewer->fromHereButton.enabled);
    play(*list, click(toListX, toListY));

    openEntry(*list, 1);
    ReplayViewer& viewer = *list->viewer;
    // At the finished record's end the status names the result and from-here is disabled; one
    // action before, it is enabled again.
    viewer.showAction(viewer.timeline.size());
    EXPECT_FALSE(viewer.fromHereButton.enabled);
    EXPECT_NE(viewer.statusText().find(resultLabel(*finished.tag("Result"))), std::string::npos)
        << viewer.statusText();
    viewer.showAction(viewer.timeline.size() - 1);
    EXPECT_TRUE(viewer.fromHereButton.enabled);
}

// A match that ended in a standstill is a draw in the list and at the viewer's end, where it
// cannot be continued; so is one written before a standstill ended the match ("Result: *").
TEST_F(RecordsSceneTest, AStandstillIsADrawInTheListAndTheViewer) {
    GameRecord drawn;
    // Seeds are tried until a random game ends in a draw.
    for (unsigned seed = 1; seed < 200; ++seed) {
        drawn =
            replaytest::randomGame("碁石対リバーシ.board", seed, 400, "2026-12-01T09:00:00Z", true);
        if (*drawn.tag("Result") == "draw") break;
    }
    ASSERT_EQ(*drawn.tag("Result"), "draw") << "no random game stood still";
    ASSERT_TRUE(drawn.tag("Termination"));
    EXPECT_EQ(*drawn.tag("Termination"), "standstill");
    // The copy stands for a record written before standstills ended matches: Result "*" and no
    // Termination.
    GameRecord older = drawn;
    older.setTag("Result", "*");
    older.removeTag("Termination");
    // The drawn record is newer and lists as entry 0.
    replaytest::writeRecord(folder / recordName(2, 9), drawn);
    replaytest::writeRecord(folder / recordName(1, 9), older);
    auto list = openList();
    for (int i : {0, 1}) {
        SCOPED_TRACE(i == 0 ? "draw" : "written before the rule");
        const RecordSummary& entry = list->entries[static_cast<std::size_t>(i)];
        ASSERT_FALSE(entry.error) << entry.error->text();
        // resultTag() reads both as a draw, so it does not just echo the Result tag, which says
        // "*" in the older one.
        EXPECT_EQ(entry.resultTag(), "draw");
        EXPECT_FALSE(entry.unfinished());
        EXPECT_EQ(resultLabel(entry.resultTag()), "引き分け");
        openEntry(*list, i);
        ReplayViewer& viewer = *list->viewer;
        viewer.showAction(viewer.timeline.size());
        EXPECT_NE(viewer.statusText().find("引き分け"), std::string::npos) << viewer.statusText();
        EXPECT_EQ(viewer.statusText().find("未完"), std::string::npos) << viewer.statusText();
        EXPECT_FALSE(viewer.fromHereButton.enabled);
        // Back to the list before the next entry is opened.
        play(*list, click(toListX, toListY));
    }
}

TEST_F(RecordsSceneTest, TheTitleLeadsToTheRecordsOfTheWorkingDirectory) {
    replaytest::writeRecord(folder / recordName(1, 9),
                            replaytest::randomGame("混成軍.board", 1, 2));
    MainMenu menu(settings, sounds);
    // The title's click that leads to the records list.
    play(menu, clickAfterRest(744, 544));
    ASSERT_TRUE(menu.finished);
    EXPECT_EQ(menu.request.route, Route::Records);
    // The scene that the route builds finds the record written to the test's folder.
    std::unique_ptr<GameLoop> scene = makeScene(menu.request, settings, sounds);
    auto* records = dynamic_cast<RecordsScene*>(scene.get());
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->entries.size(), 1u);
    EXPECT_EQ(records->entries[0].fileName, recordName(1, 9));
}

}  // namespace
