// The title's two pages and the side and level dialog by keys alone: each key does what its
// button does, and no key of a screen presses two of its buttons.

#include <filesystem>

#include "app/computer_match_dialog.h"
#include "app/main_menu.h"
#include "app/scene_routes.h"
#include "formations/core/board_file.h"
#include "tests/support/button_keys.h"
#include "tests/support/headless_fixture.h"

using namespace headless;

namespace {

// One frame in which `keys` are pressed, the mouse resting in a corner no button covers.
std::vector<platform::InputFrame> press(platform::KeySet keys) {
    // The cursor sits at (790, 10), which no button covers, so only the keys can act in this
    // frame.
    platform::InputFrame f = frame(790, 10);
    f.keys = keys;
    return {f};
}

// A host that answers the board selection at once with a formation, as if it had been chosen.
class ChosenFormation : public SceneRoutes {
public:
    explicit ChosenFormation(std::string path) : path(std::move(path)) {}
    // Requests that carry no chosenPath pass through untouched. Those that do get the formation at
    // once, with no board selection shown.
    void push(const RouteRequest& request) override {
        if (request.chosenPath) *request.chosenPath = path;
    }
    std::string path;
};

class MenuKeys : public HeadlessTempDirTest {};

// Each call checks one screen on its own, because the same key may serve buttons on different
// screens. The dialog's ten buttons are its three sides, five levels, start and back.
TEST_F(MenuKeys, EveryButtonOfEachPageHasItsOwnKey) {
    MainMenu menu(settings, sounds);
    buttonkeys::expectOwnKeys("top page", {{"play", menu.playButton.get()},
                                           {"edit", menu.editButton.get()},
                                           {"options", menu.optionButton.get()},
                                           {"records", menu.recordsButton.get()},
                                           {"exit", menu.exitButton.get()}});
    buttonkeys::expectOwnKeys("match page", {{"one PC", menu.offlineButton.get()},
                                             {"computer", menu.computerButton.get()},
                                             {"online", menu.onlineButton.get()},
                                             {"back", menu.backButton.get()}});
    Dialog_ComputerMatch dialog(sounds, ComputerChoice{});
    std::vector<buttonkeys::Named> all;
    const char* sides[] = {"first", "second", "random"};
    const char* levels[] = {"level 1", "level 2", "level 3", "level 4", "level 5"};
    for (std::size_t i = 0; i < 3; ++i) all.push_back({sides[i], &dialog.sideButtons[i]});
    for (std::size_t i = 0; i < 5; ++i) all.push_back({levels[i], &dialog.levelButtons[i]});
    all.push_back({"start", &dialog.startButton});
    all.push_back({"back", &dialog.backButton});
    buttonkeys::expectOwnKeys("side and level", all);
}

// Each key of the top page and of the match page, pressed on its page, takes its button's way.
TEST_F(MenuKeys, EachKeyTakesItsButtonsWay) {
    // The board file holds two pieces and nothing else. It is enough for a match route to be built
    // from the chosen formation.
    BoardCells cells{};
    cells[4 * 9 + 8] = piece_byte::make(407, 1);
    cells[4 * 9 + 0] = piece_byte::make(407, 0);
    ASSERT_TRUE(writeBoardFile("kings.board", {}, {}, cells));
    ChosenFormation host(std::filesystem::absolute("kings.board").string());
    struct Case {
        const char* name;
        int page;
        std::vector<platform::KeySet> keys;  // one frame each
        bool finished;
        Route route;  // when finished
        int pageAfter;
        int computerLevel;  // of a match
    };
    using platform::letterKey;
    // Route is read only when finished is true, and pageAfter only when it is false, so
    // Route::Back fills the cases that stay on the menu.
    const Case cases[] = {
        {"1 plays", 0, {letterKey('1')}, false, Route::Back, 1, 0},
        {"2 edits", 0, {letterKey('2')}, true, Route::Editor, 0, 0},
        {"3 opens the options", 0, {letterKey('3')}, true, Route::Options, 0, 0},
        {"R opens the records", 0, {letterKey('r')}, true, Route::Records, 0, 0},
        {"Escape exits", 0, {platform::KeyEscape}, true, Route::Back, 0, 0},
        {"keys of the other page do nothing",
         0,
         {letterKey('c'), letterKey('o')},
         false,
         Route::Back,
         0,
         0},
        {"1 starts a match at one PC", 1, {letterKey('1')}, true, Route::Match, 1, 0},
        {"C asks the side and level",
         1,
         {letterKey('c'), letterKey('4'), platform::KeyEnter},
         true,
         Route::Match,
         1,
         4},
        {"O opens the lobby", 1, {letterKey('o')}, true, Route::OnlineLobby, 1, 0},
        {"Escape goes back a page", 1, {platform::KeyEscape}, false, Route::Back, 0, 0},
        {"keys of the top page do nothing",
         1,
         {letterKey('2'), letterKey('r')},
         false,
         Route::Back,
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainMenu menu(settings, sounds);
        menu.host = &host;
        menu.page = c.page;
        platform::clearInput();
        // Ten idle frames come before the first key frame, with the cursor kept in the uncovered
        // corner throughout.
        std::vector<platform::InputFrame> input = idle(10, 790, 10);
        for (platform::KeySet k : c.keys) input = input + press(k);
        platform::queueInput(input + idle(1, 790, 10));
        runFrames(menu, 10 + 2);
        EXPECT_EQ(menu.finished, c.finished);
        if (c.finished) {
            EXPECT_EQ(menu.request.route, c.route);
            if (c.route == Route::Match) {
                EXPECT_EQ(menu.request.boardFile, host.path);
                EXPECT_EQ(menu.request.computerLevel, c.computerLevel);
            }
        } else {
            // An unfinished case must leave the expected page: 1 moves to page 1, Escape on page 1
            // returns to 0, and the other page's keys keep it where it was.
            EXPECT_EQ(menu.page, c.pageAfter);
        }
    }
}

// In the side and level dialog F, S, R choose the side, 1 to 5 the level, Enter starts and
// Escape goes back.
TEST_F(MenuKeys, TheSideAndLevelAreChosenByKeys) {
    struct Case {
        const char* name;
        std::vector<platform::KeySet> keys;
        int result;
        ComputerChoice choice;
    };
    using platform::letterKey;
    // Starting from Random and level 3, the R and 3 cases first press another key so that their
    // own key has a change to make.
    const ComputerChoice initial{PlayerSide::Random, 3};
    const Case cases[] = {
        {"F", {letterKey('f'), platform::KeyEnter}, 1, {PlayerSide::First, 3}},
        {"S", {letterKey('s'), platform::KeyEnter}, 1, {PlayerSide::Second, 3}},
        {"R", {letterKey('s'), letterKey('r'), platform::KeyEnter}, 1, {PlayerSide::Random, 3}},
        {"1", {letterKey('1'), platform::KeyEnter}, 1, {PlayerSide::Random, 1}},
        {"2", {letterKey('2'), platform::KeyEnter}, 1, {PlayerSide::Random, 2}},
        {"3", {letterKey('1'), letterKey('3'), platform::KeyEnter}, 1, {PlayerSide::Random, 3}},
        {"4", {letterKey('4'), platform::KeyEnter}, 1, {PlayerSide::Random, 4}},
        {"5", {letterKey('5'), platform::KeyEnter}, 1, {PlayerSide::Random, 5}},
        {"Escape", {letterKey('f'), platform::KeyEscape}, 2, {PlayerSide::First, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::clearInput();
        std::vector<platform::InputFrame> input;
        for (platform::KeySet k : c.keys) input = input + press(k);
        platform::queueInput(input);
        // If the keys do not end the dialog, the close ten frames ahead does.
        closeAtFrame(platform::frameCount() + 10);
        Dialog_ComputerMatch dialog(sounds, initial);
        // Enter returns 1 and Escape returns 2. The Escape case still shows First in choice,
        // because F changed it before the dialog was left.
        EXPECT_EQ(runDialog(dialog), c.result);
        EXPECT_EQ(dialog.choice, c.choice);
    }
}

}  // namespace
