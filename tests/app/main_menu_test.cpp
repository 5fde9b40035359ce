// The title scene driven with scripted mouse input, with pictures of the test's own.

#include <filesystem>
#include <memory>

#include "app/computer_match_dialog.h"
#include "app/main_menu.h"
#include "app/option_file.h"
#include "app/scene_routes.h"
#include "formations/core/board_file.h"
#include "match/main_game.h"
#include "app/option_mode.h"
#include "app/startup.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/test_files.h"

using namespace headless;
using platform::Color;

namespace {

class MainMenuScene : public HeadlessTempDirTest {
protected:
    void SetUp() override {
        HeadlessTempDirTest::SetUp();
        useOwnData();
        auto solid = [](const std::string& name, int w, int h, testfiles::Rgba c) {
            ASSERT_TRUE(testfiles::writeSolidPng("data/image/" + name, w, h, c));
        };
        const testfiles::Rgba white{255, 255, 255, 255};
        solid("mainmenu.png", 224, 336, white);
        for (const char* name : {"owaru.png"}) solid(name, 112, 112, white);
        for (const char* name : {"offline.png", "computer.png", "online.png"})
            solid(name, 560, 88, white);
        solid("back.png", 240, 80, white);
        solid("background.png", 800, 600, {200, 0, 0, 255});
        solid("background2.png", 800, 600, {0, 200, 0, 255});
        solid("background3.png", 800, 600, {0, 0, 200, 255});
        ASSERT_TRUE(testfiles::writeWav("data/sound/decide.wav"));
        ASSERT_TRUE(testfiles::writeWav("data/sound/mouseover.wav"));
        sounds = loadInterfaceSounds();
    }
    static constexpr int kPlay[2] = {412, 256}, kOption[2] = {412, 512}, kExit[2] = {56, 544},
                         kBack[2] = {400, 516}, kComputer[2] = {390, 336};
};

// A host that answers the board selection with a formation at once, as if it had been chosen.
class ChosenFormation : public SceneRoutes {
public:
    explicit ChosenFormation(std::string path) : path(std::move(path)) {}
    void push(const RouteRequest& request) override {
        if (request.chosenPath) *request.chosenPath = path;
    }
    std::string path;
};

// The side and level dialog's buttons. From the title the dialog stands beside the chosen
// formation's preview (box besidePreviewX, 140): sides at y 236, levels at y 320, start at y 396.
constexpr int kDialogLeft = Dialog_ComputerMatch::besidePreviewX + 32;
int sideButtonX(int i) {
    return kDialogLeft + 116 * i + 50;
}
int levelButtonX(int level) {
    return kDialogLeft + 68 * (level - 1) + 30;
}
constexpr int kSideY = 248, kLevelY = 332, kStartX = kDialogLeft + 80,
              kDialogBackX = kDialogLeft + 256, kStartY = 408;

TEST_F(MainMenuScene, PlaySwitchesPagesAndTheClickIsNotTakenAgain) {
    MainMenu menu(settings, sounds);
    // The press on "play" is held: the offline button under the same point must not see a click.
    platform::queueInput(idle(10, kPlay[0], kPlay[1]) +
                         hold(6, kPlay[0], kPlay[1], platform::MouseLeft) +
                         idle(2, kPlay[0], kPlay[1]));
    runFrames(menu, 11);
    EXPECT_EQ(menu.page, 1);
    EXPECT_TRUE(menu.playButton->clicked);
    long decides = platform::soundPlayCount(sounds.decide);
    for (int i = 0; i < 7; ++i) {
        runFrames(menu, 1);
        EXPECT_FALSE(menu.offlineButton->clicked);
    }
    EXPECT_EQ(platform::soundPlayCount(sounds.decide), decides);
    EXPECT_GT(menu.offlineButton->hover, 0);
    EXPECT_FALSE(menu.finished);

    platform::queueInput(click(kBack[0], kBack[1]) + idle(1, 0, 0));
    runFrames(menu, 2);
    EXPECT_EQ(menu.page, 0);
}

// The third match type: the formation, then side and level; the match asked for is against the
// computer with that level, the player's side as chosen (おまかせ draws it), the choice is kept in
// the settings and option.dat, and the player who moves second sees the board turned.
TEST_F(MainMenuScene, ComputerMatchTakesSideAndLevelAndTurnsTheViewForTheSecondPlayer) {
    BoardCells cells{};
    cells[4 * 9 + 8] = piece_byte::make(407, 1);
    cells[4 * 9 + 0] = piece_byte::make(407, 0);
    ASSERT_TRUE(writeBoardFile("kings.board", {}, {}, cells));
    ChosenFormation host(std::filesystem::absolute("kings.board").string());
    struct Case {
        const char* name;
        int sideButton;  // 0 先攻, 1 後攻, 2 おまかせ
        int level;
        std::uint32_t seed;
    };
    const Case cases[] = {{"first, 入門", 0, 1, 1},  {"second, 最強", 1, 5, 1},
                          {"random, 中級", 2, 3, 1}, {"random, 上級", 2, 4, 2},
                          {"random, 初級", 2, 2, 3}, {"random, 初級", 2, 2, 4}};
    bool randomGaveFirst = false, randomGaveSecond = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::seedRandom(c.seed);
        MainMenu menu(settings, sounds);
        menu.host = &host;
        menu.page = 1;
        platform::clearInput();
        platform::queueInput(idle(10, kComputer[0], kComputer[1]) +
                             click(kComputer[0], kComputer[1]) + idle(12, 400, 300) +
                             click(sideButtonX(c.sideButton), kSideY) +
                             click(levelButtonX(c.level), kLevelY) + click(kStartX, kStartY));
        runFrames(menu, 12);
        ASSERT_TRUE(menu.finished);
        const RouteRequest& r = menu.request;
        EXPECT_EQ(r.route, Route::Match);
        EXPECT_EQ(r.boardFile, host.path);
        EXPECT_EQ(r.computerLevel, c.level);
        const PlayerSide side = sideButtonOrder[std::size_t(c.sideButton)];
        if (side != PlayerSide::Random) {
            EXPECT_EQ(r.playerFirst, side == PlayerSide::First);
        }
        (r.playerFirst ? randomGaveFirst : randomGaveSecond) |= side == PlayerSide::Random;
        ASSERT_TRUE(settings.computer.has_value());
        EXPECT_EQ(*settings.computer, (ComputerChoice{side, c.level}));
        Settings stored;
        ASSERT_EQ(readOptionFile("option.dat", stored), OptionRead::Read);
        EXPECT_EQ(stored.computer, settings.computer);

        std::unique_ptr<GameLoop> scene = makeScene(r, settings, sounds);
        auto* game = dynamic_cast<MainGame*>(scene.get());
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->board.flipped, r.playerFirst ? 0 : 1);
        EXPECT_EQ(game->match().seatOf(r.playerFirst ? SecondSide : FirstSide), Seat::Computer);
    }
    EXPECT_TRUE(randomGaveFirst && randomGaveSecond) << "おまかせ always gave the same side";
}

// Going back from the side and level dialog leaves the menu on its page and the settings as
// they were; the dialog opens on the choice made last.
TEST_F(MainMenuScene, ComputerDialogBackChangesNothingAndOpensOnTheLastChoice) {
    settings.computer = ComputerChoice{PlayerSide::Second, 4};
    ChosenFormation host("any.board");
    MainMenu menu(settings, sounds);
    menu.host = &host;
    menu.page = 1;
    platform::queueInput(idle(10, kComputer[0], kComputer[1]) + click(kComputer[0], kComputer[1]) +
                         idle(12, 400, 300) + click(sideButtonX(0), kSideY) +
                         click(kDialogBackX, kStartY) + idle(2, 0, 0));
    runFrames(menu, 13);
    EXPECT_FALSE(menu.finished);
    EXPECT_EQ(menu.page, 1);
    EXPECT_EQ(settings.computer, (ComputerChoice{PlayerSide::Second, 4}));
    EXPECT_FALSE(std::filesystem::exists("option.dat"));
    Dialog_ComputerMatch dialog(sounds, *settings.computer);
    EXPECT_EQ(dialog.choice, (ComputerChoice{PlayerSide::Second, 4}));
}

// A notice handed to the title (settings that could not be stored) stands in its description bar
// for a few seconds, then the bar goes.
TEST_F(MainMenuScene, TitleShowsANoticeInItsBarForAWhile) {
    RouteRequest title{Route::Title};
    title.notice = "設定を保存できません: x";
    std::unique_ptr<GameLoop> scene = makeScene(title, settings, sounds);
    auto* menu = dynamic_cast<MainMenu*>(scene.get());
    ASSERT_NE(menu, nullptr);
    platform::queueInput(idle(400, 400, 100));
    runFrames(*menu, 2);
    EXPECT_EQ(menu->barText(), title.notice);
    EXPECT_THAT(platform::readPixel(670, 590), IsColor(Color{100, 0, 0}, 1));  // the bar over red
    runFrames(*menu, 360);
    EXPECT_EQ(menu->barText(), "");
    EXPECT_THAT(platform::readPixel(670, 590), IsColor(Color{200, 0, 0}, 0));

    MainMenu quiet(settings, sounds);
    runFrames(quiet, 1);
    EXPECT_EQ(quiet.barText(), "");
    EXPECT_THAT(platform::readPixel(670, 590), IsColor(Color{200, 0, 0}, 0));
}

// What went wrong with the player's files at start-up is said on the first title, while the game
// runs on: a folder or formation that the places' start reported, settings that cannot be stored
// (a missing option.dat cannot be created).
TEST_F(MainMenuScene, StartUpSaysWhatWentWrongWithThePlayersFiles) {
    platform::shutdown();
    struct Case {
        const char* name;
        std::string settingsFile;
        std::string placesProblem;
        Color bar;  // at the foot of the title, where the bar lies over the red background
    };
    const Case cases[] = {
        {"nothing wrong", "option.dat", "", {200, 0, 0}},
        {"the settings' folder is missing", "no/such/folder/option.dat", "", {100, 0, 0}},
        {"the records folder could not be made",
         "option.dat",
         "cannot create /home/someone/.local/share/kolvaro/records: File exists",
         {100, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Places places;
        places.settingsFile = c.settingsFile;
        platform::setPlaces(places);
        std::optional<Color> seen;
        platform::Options options;
        options.headless = true;
        const int status = runGame(
            options,
            [&] {
                platform::queueInput(idle(30, 400, 100));
                platform::setFrameHook([&](long frame) {
                    if (frame >= 20 && !seen) seen = platform::readPixel(670, 590);
                    if (frame >= 21) platform::requestClose();
                });
            },
            c.placesProblem);
        platform::setFrameHook(nullptr);
        platform::setPlaces(platform::Places{});
        EXPECT_EQ(status, 0);
        ASSERT_TRUE(seen);
        EXPECT_THAT(*seen, IsColor(c.bar, 1));
    }
}

// The choice of a match against the computer that cannot be stored still starts the match, whose
// description bar says why.
TEST_F(MainMenuScene, ComputerChoiceThatCannotBeStoredIsSaidInTheMatch) {
    BoardCells cells{};
    cells[4 * 9 + 8] = piece_byte::make(407, 1);
    cells[4 * 9 + 0] = piece_byte::make(407, 0);
    ASSERT_TRUE(writeBoardFile("kings.board", {}, {}, cells));
    std::filesystem::create_directory("option.dat");
    ChosenFormation host(std::filesystem::absolute("kings.board").string());
    MainMenu menu(settings, sounds);
    menu.host = &host;
    menu.page = 1;
    platform::queueInput(idle(10, kComputer[0], kComputer[1]) + click(kComputer[0], kComputer[1]) +
                         idle(12, 400, 300) + click(sideButtonX(0), kSideY) +
                         click(levelButtonX(2), kLevelY) + click(kStartX, kStartY));
    runFrames(menu, 12);
    ASSERT_TRUE(menu.finished);
    const RouteRequest& r = menu.request;
    EXPECT_EQ(r.route, Route::Match);
    EXPECT_EQ(settings.computer, (ComputerChoice{PlayerSide::First, 2})) << "kept for this run";
    EXPECT_TRUE(r.notice.starts_with("設定を保存できません: ")) << r.notice;
    EXPECT_NE(r.notice.find("option.dat"), std::string::npos) << r.notice;

    std::unique_ptr<GameLoop> scene = makeScene(r, settings, sounds);
    auto* game = dynamic_cast<MainGame*>(scene.get());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->barText(), r.notice);
}

TEST_F(MainMenuScene, ExitEndsWithNoSuccessorAndOptionsLeadToOptions) {
    struct Case {
        const int* at;
        Route route;
    };
    for (Case c : {Case{kExit, Route::Back}, Case{kOption, Route::Options}}) {
        auto menu = std::make_unique<MainMenu>(settings, sounds);
        platform::clearInput();
        platform::queueInput(idle(10, c.at[0], c.at[1]) + click(c.at[0], c.at[1]));
        long before = platform::frameCount();
        runFrames(*menu, 100);
        EXPECT_TRUE(menu->finished);
        EXPECT_EQ(platform::frameCount() - before, 10);  // the finishing frame is not presented
        EXPECT_EQ(menu->request.route, c.route);
    }
}

TEST_F(MainMenuScene, BackgroundFollowsTheSetting) {
    struct Case {
        int setting;
        Color shown;
    };
    for (Case c : {Case{0, {200, 0, 0}}, Case{1, {200, 0, 0}}, Case{2, {0, 200, 0}},
                   Case{3, {0, 0, 200}}, Case{7, {200, 0, 0}}}) {
        settings.background = c.setting;
        MainMenu menu(settings, sounds);
        runFrames(menu, 1);
        EXPECT_THAT(platform::readPixel(790, 10), IsColor(c.shown, 0)) << c.setting;
    }
}

TEST_F(MainMenuScene, HoveredPictureTurnsRedAndShowsItsDescription) {
    MainMenu menu(settings, sounds);
    platform::queueInput(idle(40, kOption[0], kOption[1]));
    runFrames(menu, 40);
    EXPECT_EQ(menu.optionButton->hover, 30);
    EXPECT_THAT(platform::readPixel(kOption[0], 470), IsColor(Color{240, 0, 0}, 1));
    EXPECT_THAT(platform::readPixel(kPlay[0], kPlay[1]),
                IsColor(Color{0, 0, 0}, 0));                                   // resting: black
    EXPECT_THAT(platform::readPixel(130, 590), IsColor(Color{100, 0, 0}, 1));  // the bar over red
    EXPECT_EQ(platform::soundPlayCount(sounds.mouseOver), 1);
}

TEST_F(MainMenuScene, WholeProgramEndsWithZero) {
    platform::shutdown();
    struct Case {
        const char* name;
        std::vector<platform::InputFrame> input;
    };
    platform::InputFrame close = frame(0, 0);
    close.close = true;
    const Case cases[] = {
        {"exit button", idle(10, kExit[0], kExit[1]) + click(kExit[0], kExit[1])},
        {"window closed in the options", idle(10, kOption[0], kOption[1]) +
                                             click(kOption[0], kOption[1]) + idle(5, 0, 0) +
                                             std::vector{close}},
        {"window closed on the title", idle(3, 0, 0) + std::vector{close}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("option.dat");
        platform::Options options;
        options.headless = true;
        int status = runGame(options, [&] { platform::queueInput(c.input); });
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_EQ(std::filesystem::file_size("option.dat"), 9u) << c.name;
    }
}

}  // namespace
