// Mid-game pictures of the match with the real art, in both views, saved for a person to look
// at (build/screenshots/). Without the generated art in the run folder they fail.

#include <gtest/gtest.h>

#include <filesystem>

#include "match_scene_support.h"
#include "platform/language.h"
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
    for (int i = 0; i < 3000 && d.board().actionsPlayed() == 0; ++i) d.frame(400, 300);
    ASSERT_EQ(d.board().actionsPlayed(), 1);
    d.idle(2, 400, 300);
    EXPECT_EQ(d.game().barText(), "後攻の番です — 2手目（あなたの番）");
    EXPECT_TRUE(d.game().takebackButton.enabled == false) << "nothing of the player's yet";
    const fs::path dir = fs::path(KOLVARO_BINARY_DIR) / "screenshots";
    fs::create_directories(dir);
    ASSERT_TRUE(platform::saveScreenshot((dir / "match_computer_flipped.png").string()));
}

// Seen by the second player (the turned view), the player's own shogi pawn points up and the
// opponent's points down, and nothing else tells them apart: the two are the same picture
// turned round, with no owner's band at the base that would follow the way a tile points
// rather than its owner.
TEST_F(MatchScreenshots, ShogiTilesShowTheirOwnerByDirectionAlone) {
    ASSERT_TRUE(fs::exists(fs::path(KOLVARO_RUN_DIR) / "data/image/koma.png"))
        << "no generated art in the run folder";
    Formation f;
    f.put(2, 6, 400, 1).put(4, 8, 407, 1).put(6, 2, 400, 0).put(4, 0, 407, 0);
    for (const bool flipped : {true, false}) {
        SCOPED_TRACE(flipped ? "turned" : "not turned");
        SceneDriver d(std::make_unique<MainGame>(settings, sounds, -1, f.write("owners"), -1));
        d.board().flipped = flipped;
        d.warmUp();
        d.idle(1, 400, 594);
        // The pawn at the bottom of the view points up; its base is at the cell's foot.
        const int ownX = flipped ? 6 : 2, ownY = flipped ? 2 : 6;
        const int otherX = flipped ? 2 : 6, otherY = flipped ? 6 : 2;
        const int bottomLeft = centreX(ownX, flipped) - 32, bottomTop = centreY(ownY, flipped) - 32;
        const int topLeft = centreX(otherX, flipped) - 32, topTop = centreY(otherY, flipped) - 32;
        ASSERT_GT(bottomTop, topTop);
        struct Point {
            const char* name;
            int x, y;  // in the upright tile's cell
        };
        for (const Point& p : {Point{"base, middle", 32, 54}, Point{"base, left", 22, 53},
                               Point{"base, right", 42, 53}}) {
            const platform::Color upright = SceneDriver::pixel(bottomLeft + p.x, bottomTop + p.y);
            const platform::Color turned =
                SceneDriver::pixel(topLeft + 63 - p.x, topTop + 63 - p.y);
            EXPECT_TRUE(near(upright, turned, 24))
                << p.name << ": " << describe(upright) << " and turned " << describe(turned);
            for (const platform::Color c : {upright, turned}) {
                EXPECT_GT(c.r, 150) << p.name << ": no dark band " << describe(c);
                EXPECT_LT(c.b, 215) << p.name << ": no ivory band " << describe(c);
            }
        }
    }
}

// The takeback button, left of the board, keeps its picture clear of the board's frame (which
// begins at x 100), as the buttons on the right keep theirs clear of the hand panel.
TEST_F(MatchScreenshots, TakebackPictureStaysOffTheBoardFrame) {
    ASSERT_TRUE(fs::exists(fs::path(KOLVARO_RUN_DIR) / "data/image/koma.png"))
        << "no generated art in the run folder";
    SceneDriver d(std::make_unique<MainGame>(settings, sounds, -1, midGame().write("frame"), -1));
    const Button& takeback = d.game().takebackButton;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::imageSize(takeback.image, width, height));
    EXPECT_LE(takeback.x + width, 100) << "the picture reaches into the frame";
    EXPECT_LE(takeback.x + takeback.width, 100) << "the button's area reaches into the frame";
    EXPECT_GE(takeback.x, 0);
}

// For a person to look at: the keyboard's cursor carrying the rook with the shaped marks on, in
// both views and both languages (build/screenshots/match_keys_*.png).
TEST_F(MatchScreenshots, KeyboardCursorWithShapedMarks) {
    ASSERT_TRUE(fs::exists(fs::path(KOLVARO_RUN_DIR) / "data/image/koma.png"))
        << "no generated art in the run folder";
    settings.shapedMarks = true;
    settings.effects = 0;
    for (const bool flipped : {false, true}) {
        for (const platform::Language language :
             {platform::Language::Japanese, platform::Language::English}) {
            platform::setLanguage(language);
            SceneDriver d(
                std::make_unique<MainGame>(settings, sounds, -1, midGame().write("keys"), -1));
            d.board().flipped = flipped;
            d.warmUp();
            // A shogi pawn forward and a chess pawn forward by mouse, then the rook on (7, 7) by
            // keys, carried up two cells, and the cursor left on a target.
            d.click(centreX(4, flipped), centreY(6, flipped));
            d.click(centreX(4, flipped), centreY(5, flipped));
            d.click(centreX(3, flipped), centreY(1, flipped));
            d.click(centreX(3, flipped), centreY(2, flipped));
            d.idle(1, 400, 598);
            // The rook on (7, 7): screen column 7, row 7, or 1 and 1 turned.
            const platform::KeySet up = platform::KeyUp, down = platform::KeyDown;
            const platform::KeySet side = flipped ? platform::KeyLeft : platform::KeyRight;
            for (int i = 0; i < (flipped ? 7 : 1); ++i) d.press(up);
            for (int i = 0; i < 3; ++i) d.press(side);
            d.press(platform::KeyEnter);
            EXPECT_TRUE(d.board().selectedX == 7 && d.board().selectedY == 7);
            // Two cells towards the opponent, a free target.
            d.press(flipped ? down : up);
            d.press(flipped ? down : up);
            const std::string name = std::string("match_keys_") + (flipped ? "turned_" : "") +
                                     (language == platform::Language::English ? "en" : "ja") +
                                     ".png";
            const fs::path dir = fs::path(KOLVARO_BINARY_DIR) / "screenshots";
            fs::create_directories(dir);
            EXPECT_TRUE(platform::saveScreenshot((dir / name).string()));
        }
    }
    platform::setLanguage(platform::Language::Japanese);
}
