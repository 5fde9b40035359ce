// Mid-game pictures of the match with the real art, in both views, saved for a person to look
// at (build/screenshots/). Without the generated art in the run folder they fail.

#include <gtest/gtest.h>

#include <filesystem>

#include "match_scene_support.h"
#include "tests/support/piece_view.h"

using namespace matchtest;
namespace fs = std::filesystem;

namespace {

Formation midGame() {
    Formation f;
    // Shogi side for the first player, chess side for the second, stones and discs on both.
    f.put(4, 8, 407, 1).put(3, 8, 404, 1).put(5, 8, 404, 1).put(1, 7, 405, 1).put(7, 7, 406, 1);
    for (int x = 0; x < 9; x += 2) f.put(x, 6, 400, 1);
    f.put(4, 0, 307, 0).put(3, 0, 306, 0).put(0, 0, 303, 0).put(8, 0, 303, 0).put(2, 0, 304, 0);
    f.put(6, 0, 305, 0);
    for (int x = 1; x < 9; x += 2) f.put(x, 1, 302, 0);
    f.put(4, 4, 100, 1).put(5, 4, 100, 0).put(3, 3, 200, 1).put(5, 3, 200, 0);
    f.hand(1, 0, 12).hand(1, 1, 8).hand(1, 8, 2).hand(1, 13, 1);
    f.hand(0, 0, 12).hand(0, 1, 8).hand(0, 2, 1).hand(0, 6, 1);
    return f;
}

void playAndSave(const Settings& settings, const InterfaceSounds& sounds, bool flipped,
                 const std::string& name) {
    SceneDriver d(std::make_unique<MainGame>(settings, sounds, -1, midGame().write("screens"), -1));
    d.board().flipped = flipped;
    d.warmUp();
    // A few moves: a shogi pawn forward, a chess pawn forward, then the rook is held.
    d.click(centreX(4, flipped), centreY(6, flipped));
    d.click(centreX(4, flipped), centreY(5, flipped));
    d.click(centreX(3, flipped), centreY(1, flipped));
    d.click(centreX(3, flipped), centreY(2, flipped));
    d.idle(30, 400, 594);
    d.click(centreX(7, flipped), centreY(7, flipped));
    d.idle(1, centreX(5, flipped), centreY(5, flipped) + 10);

    // The position after the clicks: both pawns moved, the first player to move again, the rook
    // on (7, 7) held.
    const MatchBoard& b = d.board();
    EXPECT_EQ(PieceView(b.at(4, 5))->kind(), 400);
    EXPECT_EQ(PieceView(b.at(4, 5))->side, 1);
    EXPECT_EQ(PieceView(b.at(4, 6)), nullptr);
    EXPECT_EQ(PieceView(b.at(3, 2))->kind(), 302);
    EXPECT_EQ(PieceView(b.at(3, 2))->side, 0);
    EXPECT_EQ(PieceView(b.at(3, 1)), nullptr);
    EXPECT_EQ(b.turn(), FirstSide);
    EXPECT_TRUE(b.selectedX == 7 && b.selectedY == 7);
    EXPECT_EQ(b.lastX, 3);
    EXPECT_EQ(b.lastY, 2);
    // What the picture shows: the rook's targets tinted red against an empty cell it cannot
    // reach, and the last move's cell tinted blue, in this view.
    auto corner = [&](int x, int y) {
        return SceneDriver::pixel(centreX(x, flipped) - 26, centreY(y, flipped) - 26);
    };
    const platform::Color plain = corner(2, 4), target = corner(7, 5), last = corner(3, 2);
    EXPECT_GT(target.r - target.g, plain.r - plain.g + 40)
        << describe(target) << " against " << describe(plain);
    EXPECT_GT(last.b - last.r, plain.b - plain.r + 40)
        << describe(last) << " against " << describe(plain);
    const fs::path dir = fs::path(KOLVARO_BINARY_DIR) / "screenshots";
    fs::create_directories(dir);
    ASSERT_TRUE(platform::saveScreenshot((dir / name).string()));
}

}  // namespace

// The real art, in a scratch working directory (its data linked to the run folder's), so the
// records of these matches stay out of the run folder.
class MatchScreenshots : public HeadlessTempDirTest {};

TEST_F(MatchScreenshots, MidGameBothViews) {
    ASSERT_TRUE(fs::exists(fs::path(KOLVARO_RUN_DIR) / "data/image/koma.png"))
        << "no generated art in the run folder";
    playAndSave(settings, sounds, false, "match_view.png");
    playAndSave(settings, sounds, true, "match_view_flipped.png");
}

// Against the computer, which moves first: the player's view is turned, and once the computer
// has moved the second player's panel is framed and the takeback button is ready.
TEST_F(MatchScreenshots, AgainstTheComputerSecondPlayersTurn) {
    ASSERT_TRUE(fs::exists(fs::path(KOLVARO_RUN_DIR) / "data/image/koma.png"))
        << "no generated art in the run folder";
    SceneDriver d(std::make_unique<MainGame>(settings, sounds, midGame().write("screens-computer"),
                                             ComputerSetup{FirstSide, 1, 3}));
    d.warmUp();
    for (int i = 0; i < 3000 && d.board().actionsPlayed == 0; ++i) d.frame(400, 300);
    ASSERT_EQ(d.board().actionsPlayed, 1);
    d.idle(2, 400, 300);
    EXPECT_EQ(d.game().barText(), "後攻の番です — 2手目");
    EXPECT_TRUE(d.game().takebackButton.enabled == false) << "nothing of the player's yet";
    const fs::path dir = fs::path(KOLVARO_BINARY_DIR) / "screenshots";
    fs::create_directories(dir);
    ASSERT_TRUE(platform::saveScreenshot((dir / "match_computer_flipped.png").string()));
}
