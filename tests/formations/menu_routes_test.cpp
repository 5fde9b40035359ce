// The main menu's routes into the formations: the editor, and a match at one PC through the
// nested board selection.

#include "app/main_menu.h"
#include "app/scene_host.h"
#include "app/scene_routes.h"
#include "scene_driver.h"

namespace {

constexpr int playX = 412, playY = 256, editX = 412, editY = 384;
constexpr int offlineX = 390, offlineY = 276;
constexpr int firstFormationX = 200, firstFormationY = 28;
constexpr int startX = 680, startY = 450, backX = 680, backY = 550;

// The menu runs under the game's own host, which makes the nested board selection.
class MenuRoutesTest : public FormationsTest {
protected:
    SceneHost host{makeScene};
};

}  // namespace

TEST_F(MenuRoutesTest, EditLeadsToTheEditor) {
    MainMenu menu;
    menu.host = &host;
    run(menu, Script().click(editX, editY));
    ASSERT_TRUE(menu.finished);
    EXPECT_EQ(menu.request.route, Route::Editor);
}

TEST_F(MenuRoutesTest, BackFromTheBoardSelectionStaysOnTheMatchPage) {
    writeBytes(save() / "kings.board",
               {placeCode(kinds::ShogiKing, 0, 4, 0), placeCode(kinds::ChessKing, 1, 4, 8),
                EndOfSetupCode});
    MainMenu menu;
    menu.host = &host;
    run(menu, Script().click(playX, playY).click(offlineX, offlineY).click(backX, backY));
    EXPECT_FALSE(menu.finished);
    EXPECT_EQ(menu.page, 1);
    // The board selection kept the menu's pictures.
    int width = 0, height = 0;
    if (menu.logo >= 0) EXPECT_TRUE(platform::imageSize(menu.logo, width, height));
    if (menu.background >= 0) EXPECT_TRUE(platform::imageSize(menu.background, width, height));
}

TEST_F(MenuRoutesTest, StartFromTheBoardSelectionBeginsTheMatch) {
    writeBytes(save() / "kings.board",
               {placeCode(kinds::ShogiKing, 0, 4, 0), placeCode(kinds::ChessKing, 1, 4, 8),
                EndOfSetupCode});
    MainMenu menu;
    menu.host = &host;
    run(menu, Script()
                  .click(playX, playY)
                  .click(offlineX, offlineY)
                  .click(firstFormationX, firstFormationY)
                  .click(startX, startY));
    ASSERT_TRUE(menu.finished);
    EXPECT_EQ(menu.request.route, Route::Match);
    EXPECT_EQ(menu.request.boardFile, (save() / "kings.board").string());
    EXPECT_EQ(menu.request.firstPeer, -1);
    EXPECT_EQ(menu.request.secondPeer, -1);
}
