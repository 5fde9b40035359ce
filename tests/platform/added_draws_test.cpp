// Added draws (the effects' light) are composed together on the CPU with the software renderer:
// the picture must come out as the renderer draws them one by one, at the picture's edges, over a
// kept start, among draws that are not added, and at twice the size.

#include <algorithm>

#include "tests/support/headless_fixture.h"
#include "tests/support/test_files.h"

using headless::IsColor;
using platform::Color;
using testfiles::Rgba;

namespace {

class AddedDraws : public HeadlessTempDirTest {
protected:
    std::string png(const std::string& name, int w, int h, const std::vector<Rgba>& pixels) {
        std::string path = (tempDirectory() / name).string();
        EXPECT_TRUE(testfiles::writePng(path, w, h, pixels));
        return path;
    }
    Color at(int x, int y) { return platform::readPixel(x, y); }
    void frame(const std::function<void()>& draw) {
        platform::processMessages();
        platform::clearScreen();
        draw();
        platform::present();
    }
    void added(int x, int y, platform::Image image, int strength) {
        platform::setBlend(platform::Blend::Add, strength);
        platform::drawImage(x, y, image, true);
        platform::setBlend(platform::Blend::None);
    }
};

// What an added pixel of colour `c` and alpha `a` at `strength` gives over `under`: the colour
// through the alpha and the strength, truncated as the tinted copy is, then added up to white.
int addedChannel(int under, int c, int a, int strength) {
    return std::min(255, under + c * (a * strength / 255) / 255);
}

TEST_F(AddedDraws, OverlapsSaturateAndThePictureEdgesClip) {
    // 4 x 2, wide enough for the adding loop's steps: a bright orange, a half-transparent grey,
    // nothing and white, then a row of orange.
    const Rgba orange{200, 100, 50, 255}, grey{100, 100, 100, 128}, none{0, 0, 0, 0},
        white{255, 255, 255, 255};
    const platform::Image glow = platform::loadImage(
        png("glow.png", 4, 2, {orange, grey, none, white, orange, orange, orange, orange}));
    ASSERT_NE(glow, -1);
    const Color under{10, 20, 30};
    struct Case {
        const char* name;
        int x, y;   // where the picture is drawn
        int times;  // drawn this many times at the same place
        int strength;
        int px, py;   // the pixel checked
        Rgba source;  // the picture's pixel that lands there
    };
    const Case cases[] = {
        {"once", 100, 100, 1, 128, 100, 100, orange},
        {"alpha and strength", 110, 100, 1, 200, 111, 100, grey},
        {"nothing added where the picture is empty", 120, 100, 1, 255, 122, 100, none},
        {"three times saturates", 130, 100, 3, 255, 130, 100, orange},
        {"three times saturates, second row", 140, 100, 3, 255, 143, 101, orange},
        {"cut at the left", -1, 200, 1, 255, 0, 200, grey},
        {"cut at the top", 200, -1, 1, 255, 201, 0, orange},
        {"cut at the right", 797, 300, 1, 255, 799, 300, none},
        {"cut at the right, white", 796, 310, 1, 255, 799, 310, white},
        {"cut at the bottom", 300, 599, 1, 255, 303, 599, white},
    };
    frame([&] {
        platform::drawBox(0, 0, 800, 600, under, true);
        for (const Case& c : cases)
            for (int i = 0; i < c.times; ++i) added(c.x, c.y, glow, c.strength);
    });
    for (const Case& c : cases) {
        int r = under.r, g = under.g, b = under.b;
        for (int i = 0; i < c.times; ++i) {
            r = addedChannel(r, c.source.r, c.source.a, c.strength);
            g = addedChannel(g, c.source.g, c.source.a, c.strength);
            b = addedChannel(b, c.source.b, c.source.a, c.strength);
        }
        EXPECT_THAT(at(c.px, c.py), IsColor(Color{r, g, b}, 0)) << c.name;
    }
}

// Adding commutes only with adding: a draw that blends in between ends the run, and a stretched
// draw inside a run (which the renderer draws) is added once, neither lost nor doubled.
TEST_F(AddedDraws, OrderHoldsAroundDrawsThatAreNotComposed) {
    const platform::Image red = platform::loadImage(png("red.png", 1, 1, {{100, 0, 0, 255}}));
    const platform::Image blue = platform::loadImage(png("blue.png", 1, 1, {{0, 0, 60, 255}}));
    frame([&] {
        added(10, 10, red, 255);
        platform::setBlend(platform::Blend::Alpha, 128);
        platform::drawBox(0, 0, 40, 40, {0, 0, 0}, true);
        platform::setBlend(platform::Blend::None);
        added(10, 10, red, 100);

        added(20, 20, blue, 255);
        platform::setBlend(platform::Blend::Add, 255);
        platform::drawImageStretched(18, 18, 24, 24, blue, true);
        platform::setBlend(platform::Blend::None);
        added(20, 20, blue, 255);
    });
    // (100 halved by the black box) + 100 * 100 / 255.
    EXPECT_THAT(at(10, 10), IsColor(Color{49 + 39, 0, 0}, 1));
    EXPECT_THAT(at(20, 20), IsColor(Color{0, 0, 180}, 2));
    EXPECT_THAT(at(22, 22), IsColor(Color{0, 0, 60}, 2));
}

// A board at rest under moving light: frames after the first are drawn from the kept start, and
// the light of the frame before is gone everywhere: beside this frame's light in its rows, in
// the rows between, above and below. A stretched light in the same run (drawn by the renderer)
// is kept too.
TEST_F(AddedDraws, LightOverAKeptStartLeavesNoTrail) {
    const platform::Image glow =
        platform::loadImage(png("glow8.png", 8, 8, std::vector<Rgba>(64, {0, 90, 0, 255})));
    const Color board[3] = {{40, 0, 0}, {0, 0, 40}, {40, 0, 40}};
    auto boardAt = [&](int y) { return board[y / 200]; };
    // Three lights: one moving right, one moving left, one moving down.
    auto lights = [&](int step) {
        return std::vector<std::pair<int, int>>{
            {100 + step * 40, 50}, {600 - step * 40, 300}, {470, 100 + step * 40}};
    };
    auto drawBoard = [&] {
        for (int i = 0; i < 12; ++i)
            platform::drawBox(0, i * 50, 800, i * 50 + 50, boardAt(i * 50), true);
    };
    for (int step = 0; step < 8; ++step) {
        frame([&] {
            drawBoard();
            for (auto [x, y] : lights(step)) added(x, y, glow, 255);
            platform::setBlend(platform::Blend::Add, 255);
            platform::drawImageStretched(700, 500, 716, 516, glow, true);
            platform::setBlend(platform::Blend::None);
        });
        for (auto [x, y] : lights(step))
            EXPECT_THAT(at(x + 4, y + 4), IsColor(Color{boardAt(y).r, 90, boardAt(y).b}, 0))
                << "step " << step;
        EXPECT_THAT(at(708, 508), IsColor(Color{40, 90, 40}, 2)) << "stretched, step " << step;
        if (step == 0) continue;
        for (auto [x, y] : lights(step - 1))
            EXPECT_THAT(at(x + 4, y + 4), IsColor(boardAt(y), 0))
                << "trail of " << x << "," << y << " at step " << step;
    }
    // A frame whose light adds nothing still shows the board whole.
    frame([&] {
        drawBoard();
        added(300, 300, glow, 0);
    });
    for (auto [x, y] : lights(7)) EXPECT_THAT(at(x + 4, y + 4), IsColor(boardAt(y), 0));
    EXPECT_THAT(at(708, 508), IsColor(board[2], 0));
}

// Under moving light with the same draws over it every frame (the turn frame, the buttons, the
// bar), only the part around this frame's and the last frame's light is made anew; the draws over
// it still blend once everywhere: where the light is now, where it was, and far from both. A
// change of those draws, or a frame without light, makes the whole picture again.
TEST_F(AddedDraws, TheSameDrawsOverMovingLightBlendOnce) {
    const platform::Image glow =
        platform::loadImage(png("glow8.png", 8, 8, std::vector<Rgba>(64, {0, 100, 0, 255})));
    const Color board{80, 0, 40};
    auto lightAt = [](int step) { return std::pair{100 + step * 40, 100}; };
    // A half-dark box over the light's path and one far from it, drawn after the light.
    auto frameAt = [&](int step, int farBoxX) {
        frame([&] {
            for (int i = 0; i < 12; ++i)
                platform::drawBox(0, i * 50, 800, i * 50 + 50, board, true);
            const auto [x, y] = lightAt(step);
            added(x, y, glow, 255);
            platform::setBlend(platform::Blend::Alpha, 128);
            platform::drawBox(0, 90, 800, 120, {0, 0, 0}, true);
            platform::drawBox(farBoxX, 400, farBoxX + 40, 440, {0, 0, 0}, true);
            platform::setBlend(platform::Blend::None);
        });
    };
    // Half of `c`, as the renderer blends black at 128.
    auto dimmed = [](Color c) {
        auto half = [](int v) { return v * 127 / 255; };
        return Color{half(c.r), half(c.g), half(c.b)};
    };
    const Color lit{board.r, 100, board.b};
    for (int step = 0; step < 10; ++step) {
        frameAt(step, 600);
        const auto [x, y] = lightAt(step);
        EXPECT_THAT(at(x + 4, y + 4), IsColor(dimmed(lit), 2)) << "light, step " << step;
        EXPECT_THAT(at(x + 4, 80), IsColor(board, 0)) << "above the box, step " << step;
        EXPECT_THAT(at(620, 420), IsColor(dimmed(board), 2)) << "far box, step " << step;
        EXPECT_THAT(at(700, 100), IsColor(dimmed(board), 2)) << "box's end, step " << step;
        if (step > 0) {
            const auto [px, py] = lightAt(step - 1);
            EXPECT_THAT(at(px + 4, py + 4), IsColor(dimmed(board), 2))
                << "where the light was, step " << step;
        }
    }
    // The far box moves: its old place shows the board, its new one is dimmed once.
    frameAt(10, 500);
    EXPECT_THAT(at(620, 420), IsColor(board, 0));
    EXPECT_THAT(at(520, 420), IsColor(dimmed(board), 2));
    frameAt(11, 500);
    EXPECT_THAT(at(520, 420), IsColor(dimmed(board), 2));
    EXPECT_THAT(at(620, 420), IsColor(board, 0));
}

// At twice the size the light is the large picture's, pixel for pixel; a picture that has no
// large version is stretched by the renderer and still added.
TEST_F(AddedDraws, TwiceTheSizeAddsTheLargePicture) {
    platform::shutdown();
    platform::Options options;
    options.headless = true;
    options.windowWidth = 1600;
    options.windowHeight = 1200;
    ASSERT_TRUE(platform::init(options));
    std::vector<Rgba> large(16, {0, 0, 0, 255});
    large[0] = {0, 80, 0, 255};   // the unit (0, 0)
    large[10] = {0, 0, 70, 255};  // the unit (1, 1)
    png("spark@2x.png", 4, 4, large);
    const platform::Image spark = platform::loadImage(png("spark.png", 2, 2, std::vector<Rgba>(4)));
    const platform::Image small = platform::loadImage(png("small.png", 1, 1, {{50, 0, 0, 255}}));
    frame([&] {
        platform::drawBox(0, 0, 800, 600, {10, 10, 10}, true);
        added(100, 100, spark, 255);
        added(200, 100, small, 255);
    });
    EXPECT_THAT(at(100, 100), IsColor(Color{10, 90, 10}, 0));
    EXPECT_THAT(at(101, 101), IsColor(Color{10, 10, 80}, 0));
    EXPECT_THAT(at(200, 100), IsColor(Color{60, 10, 10}, 2));
}

}  // namespace
