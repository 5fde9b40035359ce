// Pictures of a match against the computer with the real art, saved for a person to look at
// (build/screenshots/): the match-type page, the side and level choice, the computer thinking in
// both views, and a hint. Without the generated art in the run folder they fail.

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/computer_match_dialog.h"
#include "formations/board_preview.h"
#include "app/main_menu.h"
#include "app/scene_host.h"
#include "app/scene_routes.h"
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

// After Start in the board selection, the side and level are asked beside the chosen
// formation's preview, not over the match-type page the player left: right of the dialog the
// screen shows the formation as drawChosenFormation draws it, not the menu's buttons.
TEST_F(ComputerScreens, SideAndLevelAreAskedBesideTheChosenFormation) {
    fs::create_directories("save");
    fs::copy_file(formation, "save/混成軍.board");
    // A stretch of the match-type page's computer button, right of both places the dialog has.
    auto region = [] {
        std::vector<platform::Color> pixels;
        for (int y = 296; y < 376; y += 4)
            for (int x = 612; x < 668; x += 2) pixels.push_back(platform::readPixel(x, y));
        return pixels;
    };
    // The game's own host makes the nested board selection.
    SceneHost host{[this](const RouteRequest& r) { return makeScene(r, settings, sounds); }};
    MainMenu menu(settings, sounds);
    menu.host = &host;
    menu.page = 1;
    menu.draw();
    platform::present();
    const std::vector<platform::Color> menuPage = region();
    menu.drawChosenFormation("save/混成軍.board");
    platform::present();
    const std::vector<platform::Color> chosen = region();
    // Its pieces show, and stay shown in a picture drawn again after it (the dialog's frames).
    BoardPreview pieces;
    pieces.read("save/混成軍.board");
    for (int shown = 0; shown < 2; ++shown) {
        SCOPED_TRACE(shown ? "drawn again" : "drawn");
        // An empty cell is the half-dark box over the light background, mid-grey; a piece's
        // middle is white, black or a tile's light wood.
        auto looksEmpty = [&pieces](int cell) {
            const int x = cell / 9, y = cell % 9;
            const platform::Color c =
                platform::readPixel((pieces.edgeX(x) + pieces.edgeX(x + 1)) / 2,
                                    (pieces.edgeY(y) + pieces.edgeY(y + 1)) / 2);
            const int brightest = std::max({c.r, c.g, c.b});
            return brightest > 70 && brightest < 190;
        };
        int withPiece = 0, lookLikeEmpty = 0, emptyShown = 0;
        for (int cell = 0; cell < 81; ++cell) {
            if (pieces.cells[std::size_t(cell)] < 0) {
                emptyShown += looksEmpty(cell);
                continue;
            }
            ++withPiece;
            lookLikeEmpty += looksEmpty(cell);
        }
        EXPECT_EQ(emptyShown, 81 - withPiece) << "an empty cell is not as the check expects";
        ASSERT_GT(withPiece, 8);
        EXPECT_LT(lookLikeEmpty, withPiece / 4) << "the preview's pieces are missing";
        Dialog_ComputerMatch over(sounds, ComputerChoice{}, Dialog_ComputerMatch::besidePreviewX);
        over.draw();
        platform::present();
    }
    // How many pixels of two regions differ.
    auto differing = [](const std::vector<platform::Color>& a,
                        const std::vector<platform::Color>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b;
        return n;
    };
    ASSERT_GT(differing(chosen, menuPage), int(chosen.size()) / 5)
        << "the two pictures are too alike to tell";

    // The computer button, the first formation, Start; then twenty frames of the dialog.
    platform::queueInput(idle(12, 390, 336) + click(390, 336) + idle(12, 200, 28) + click(200, 28) +
                         idle(12, 680, 450) + click(680, 450) + idle(200, 790, 8));
    long first = -1;
    std::vector<platform::Color> shown;
    platform::setFrameHook([&](long now) {
        if (first < 0) first = now;
        if (now - first < 80 || !shown.empty()) return;
        shown = region();
        save("computer_choice_formation.png");
        platform::requestClose();
    });
    runFrames(menu, 200);
    ASSERT_FALSE(shown.empty()) << "the dialog never opened";
    EXPECT_EQ(differing(shown, chosen), 0)
        << "the dialog does not stand beside the chosen formation";
}

}  // namespace
