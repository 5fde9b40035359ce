// The main menu's routes into the formations: the editor, and a match at one PC through the
// nested board selection.

#include "app/main_menu.h"
#include "app/option_file.h"
#include "app/scene_host.h"
#include "app/scene_routes.h"
#include "match/main_game.h"
#include "scene_driver.h"
#include "tests/support/piece_view.h"
#include "ui/time_control_choice.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int playX = 412, playY = 256, editX = 412, editY = 384;
constexpr int offlineX = 390, offlineY = 276;
constexpr int firstFormationX = 200, firstFormationY = 28;
constexpr int startX = 680, startY = 450, backX = 680, backY = 550;

// The menu runs under the game's own host, which makes the nested board selection.
class MenuRoutesTest : public FormationsTest {
protected:
    SceneHost host{[this](const RouteRequest& r) { return makeScene(r, settings, sounds); }};
    // The colours of the last picture on a 16-pixel grid of rows top..bottom.
    static std::vector<std::uint32_t> sample(int top, int bottom) {
        std::vector<std::uint32_t> colours;
        for (int y = top; y < bottom; y += 16) {
            for (int x = 0; x < 800; x += 16) {
                const platform::Color c = platform::readPixel(x, y);
                colours.push_back(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 |
                                  std::uint32_t(c.b));
            }
        }
        return colours;
    }
    static std::size_t distinct(std::vector<std::uint32_t> colours) {
        std::sort(colours.begin(), colours.end());
        return std::size_t(std::unique(colours.begin(), colours.end()) - colours.begin());
    }
};

}  // namespace

TEST_F(MenuRoutesTest, EditLeadsToTheEditor) {
    MainMenu menu(settings, sounds);
    menu.host = &host;
    run(menu, Script().click(editX, editY));
    ASSERT_TRUE(menu.finished);
    EXPECT_EQ(menu.request.route, Route::Editor);
}

TEST_F(MenuRoutesTest, BackFromTheBoardSelectionStaysOnTheMatchPage) {
    writeBytes(save() / "kings.board", {placeCode(kinds::ShogiKing, 0, 4, 0),
                                        placeCode(kinds::ChessKing, 1, 4, 8), EndOfSetupCode});
    MainMenu menu(settings, sounds);
    menu.host = &host;
    ASSERT_GE(menu.logo, 0) << "no generated art in the run folder";
    ASSERT_GE(menu.background, 0) << "no generated art in the run folder";
    // The menu's page of match kinds, above its buttons: the background and the logo.
    run(menu, Script().click(playX, playY));
    const std::vector<std::uint32_t> before = sample(0, 200);
    ASSERT_GT(distinct(before), 8u) << "the menu's pictures are blank";

    run(menu, Script().click(offlineX, offlineY).click(backX, backY));
    EXPECT_FALSE(menu.finished);
    EXPECT_EQ(menu.page, 1);
    // The board selection kept the menu's pictures: they are still loaded and drawn as before.
    int width = 0, height = 0;
    EXPECT_TRUE(platform::imageSize(menu.logo, width, height));
    EXPECT_TRUE(platform::imageSize(menu.background, width, height));
    run(menu, Script().idle(2));
    EXPECT_EQ(sample(0, 200), before);
}

TEST_F(MenuRoutesTest, StartFromTheBoardSelectionBeginsTheMatch) {
    writeBytes(save() / "a.board", {placeCode(kinds::ChessQueen, 1, 3, 3), EndOfSetupCode});
    writeBytes(save() / "kings.board",
               {setHandCountCode(5, 7, 0), placeCode(kinds::ShogiKing, 0, 4, 0),
                placeCode(kinds::ChessKing, 1, 4, 8), EndOfSetupCode});
    MainMenu menu(settings, sounds);
    menu.host = &host;
    run(menu, Script()
                  .click(playX, playY)
                  .click(offlineX, offlineY)
                  .click(firstFormationX, firstFormationY + 32)  // the second: kings.board
                  .click(startX, startY));
    ASSERT_TRUE(menu.finished);
    EXPECT_EQ(menu.request.route, Route::Match);
    EXPECT_EQ(menu.request.boardFile, (save() / "kings.board").string());
    // The host makes the match the menu asked for.
    std::unique_ptr<GameLoop> scene = makeScene(menu.request, settings, sounds);
    auto* game = dynamic_cast<MainGame*>(scene.get());
    ASSERT_NE(game, nullptr);
    // A match at one PC, set up from kings.board and nothing else.
    EXPECT_EQ(game->match().seatOf(FirstSide), Seat::Here);
    EXPECT_EQ(game->match().seatOf(SecondSide), Seat::Here);
    int pieces = 0;
    for (PieceByte cell : game->board.pos.cells) pieces += cell != 0;
    EXPECT_EQ(pieces, 2);
    ASSERT_NE(PieceView(game->board.at(4, 0)), nullptr);
    EXPECT_EQ(PieceView(game->board.at(4, 0))->kind(), kinds::ShogiKing);
    EXPECT_EQ(PieceView(game->board.at(4, 0))->side, 0);
    ASSERT_NE(PieceView(game->board.at(4, 8)), nullptr);
    EXPECT_EQ(PieceView(game->board.at(4, 8))->kind(), kinds::ChessKing);
    EXPECT_EQ(PieceView(game->board.at(4, 8))->side, 1);
    EXPECT_EQ(game->board.handSecond.count(5), 7);
    EXPECT_EQ(game->match().history().lastRecorded(), EndOfSetupCode);
}

// The time control chosen beside the formation goes with the match and is stored; a time control
// stepped before going back is kept for the next match of this run.
TEST_F(MenuRoutesTest, TheChosenTimeControlGoesWithTheMatchAndIsStored) {
    writeBytes(save() / "a.board", {placeCode(kinds::ChessQueen, 1, 3, 3), EndOfSetupCode});
    const auto presets = timeControlPresets();
    MainMenu menu(settings, sounds);
    menu.host = &host;
    run(menu, Script()
                  .click(playX, playY)
                  .click(offlineX, offlineY)
                  .key(platform::letterKey('t'))
                  .click(backX, backY));
    EXPECT_FALSE(menu.finished);
    EXPECT_EQ(settings.timeControl, presets[1]);
    run(menu, Script()
                  .click(offlineX, offlineY)
                  .key(platform::letterKey('t'))
                  .click(firstFormationX, firstFormationY)
                  .click(startX, startY));
    ASSERT_TRUE(menu.finished);
    EXPECT_EQ(menu.request.route, Route::Match);
    EXPECT_EQ(menu.request.timeControl, presets[2]);
    Settings stored;
    ASSERT_EQ(readOptionFile(platform::places().settingsFile.string(), stored), OptionRead::Read);
    EXPECT_EQ(stored.timeControl, presets[2]);
}
