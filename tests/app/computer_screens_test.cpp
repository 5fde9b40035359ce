// Pictures of a match against the computer with the real art, saved for a person to look at
// (build/screenshots/): the match-type page, the side and level choice, the computer thinking in
// both views, and a hint. Without the generated art in the run folder they fail.

#include <filesystem>

#include "app/computer_match_dialog.h"
#include "app/main_menu.h"
#include "match/main_game.h"
#include "rules/actions.h"
#include "tests/support/headless_fixture.h"

using namespace headless;
namespace fs = std::filesystem;

namespace {

class ComputerScreens : public HeadlessTempDirTest {
protected:
    void SetUp() override {
        HeadlessTempDirTest::SetUp();
        // The build draws the art; without it these checks cannot pass.
        ASSERT_TRUE(haveArt()) << "no generated art in the run folder";
        fs::create_directories(dir);
    }
    void save(const std::string& name) {
        ASSERT_TRUE(platform::saveScreenshot((dir / name).string())) << name;
    }
    // Frames of a match. The computer's search starts inside a frame's update and its result is
    // taken only by a later update, so the frame that starts it always shows it thinking.
    void play(MainGame& game, int frames, int x = 400, int y = 598) {
        for (int i = 0; i < frames; ++i) {
            platform::queueInput({frame(x, y)});
            platform::processMessages();
            game.update();
            game.draw();
            platform::present();
        }
    }
    const fs::path dir = fs::path(KOLVARO_BINARY_DIR) / "screenshots";
    const std::string formation = (fs::path(KOLVARO_RUN_DIR) / "save" / "混成軍.board").string();
};

TEST_F(ComputerScreens, MenuChoiceThinkingBothViewsAndHint) {
    {
        MainMenu menu(settings, sounds);
        menu.page = 1;
        platform::queueInput(idle(40, 390, 336));
        runFrames(menu, 40);
        EXPECT_EQ(menu.computerButton->hover, 30);
        save("computer_menu.png");

        Dialog_ComputerMatch dialog(sounds, ComputerChoice{PlayerSide::Random, 3});
        menu.draw();
        for (int i = 0; i < 20; ++i) {
            platform::queueInput({frame(398, 332)});
            platform::processMessages();
            updateMouse(*dialog.mouse);
            EXPECT_EQ(dialog.process(), 0);
            dialog.draw();
            platform::present();
        }
        EXPECT_GT(dialog.levelButtons[2].hover, 0);  // 中級 under the cursor
        save("computer_choice.png");
    }
    {
        // Playing first: the hint for the opening, then that action played, and the computer's
        // answer being thought out.
        MainGame game(settings, sounds, formation, ComputerSetup{SecondSide, 5, 1});
        play(game, 12);
        game.engine->startHint(game.board);
        for (int i = 0; i < 5000 && game.board.hint < 0; ++i) play(game, 1);
        ASSERT_GE(game.board.hint, 0);
        EXPECT_TRUE(isLegal(game.board.pos, game.board.hint));
        play(game, 2);
        save("computer_hint.png");
        ASSERT_TRUE(submitEngineAction(game.board, game.board.hint));
        play(game, 1);
        EXPECT_TRUE(game.engine->thinking());
        EXPECT_EQ(game.thinkingText().rfind("考え中… ", 0), 0u);
        save("computer_thinking_first.png");
    }
    {
        // Playing second: the board turned, the computer thinking over its first action.
        MainGame game(settings, sounds, formation, ComputerSetup{FirstSide, 5, 1});
        EXPECT_EQ(game.board.flipped, 1);
        play(game, 1);
        EXPECT_TRUE(game.engine->thinking());
        save("computer_thinking_second.png");
    }
}

}  // namespace
