// Mid-game pictures of the match with the real art, in both views, saved for a person to look
// at (build/screenshots/). Skipped when the run folder has no generated art yet.

#include <gtest/gtest.h>

#include <filesystem>

#include "match_scene_support.h"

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

void playAndSave(const Settings& settings, const InterfaceSounds& sounds, bool flipped, const std::string& name) {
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
    const fs::path dir = fs::path(KOLVARO_BINARY_DIR) / "screenshots";
    fs::create_directories(dir);
    ASSERT_TRUE(platform::saveScreenshot((dir / name).string()));
}

}  // namespace

// The real art: the run folder is the working directory.
class MatchScreenshots : public HeadlessTest {};

TEST_F(MatchScreenshots, MidGameBothViews) {
    if (!fs::exists(fs::path(KOLVARO_RUN_DIR) / "data/image/koma.png")) {
        GTEST_SKIP() << "no generated art in the run folder";
    }
    playAndSave(settings, sounds, false, "match_view.png");
    playAndSave(settings, sounds, true, "match_view_flipped.png");
}
