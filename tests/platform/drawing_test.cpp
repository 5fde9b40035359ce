// Images, shapes, blend modes and text, checked on the presented picture.

#include <cmath>

#include "tests/support/headless_fixture.h"
#include "tests/support/test_files.h"

using headless::IsColor;
using platform::Color;
using testfiles::Rgba;

namespace {

// Each test draws into the picture, calls present, then reads pixels back; PNGs are written into
// the fixture's temporary directory before they are loaded.
class Drawing : public HeadlessTempDirTest {
protected:
    // Covers the whole 800 by 600 area with one opaque colour, so every probe starts from a known
    // background.
    void fill(Color c) { platform::drawBox(0, 0, 800, 600, c, true); }
    Color at(int x, int y) { return platform::readPixel(x, y); }
    // The pixels are laid out row by row, index y * w + x. A failed write is recorded as a test
    // failure, but the path is still returned.
    std::string png(const std::string& name, int w, int h, const std::vector<Rgba>& pixels) {
        std::string path = (tempDirectory() / name).string();
        EXPECT_TRUE(testfiles::writePng(path, w, h, pixels));
        return path;
    }
};

// Of the three pixels, only the exact (0, 255, 0) lets the white fill through with transparency
// on; (0, 254, 0) is drawn as it is, and with transparency off pure green is drawn too.
TEST_F(Drawing, PureGreenIsTransparentOnlyWithTransparencyOn) {
    const Rgba green{0, 255, 0, 255}, red{255, 0, 0, 255}, nearGreen{0, 254, 0, 255};
    platform::Image image = platform::loadImage(png("key.png", 3, 1, {green, red, nearGreen}));
    ASSERT_NE(image, -1);
    fill({255, 255, 255});
    platform::drawImage(10, 10, image, true);
    platform::drawImage(10, 20, image, false);
    platform::present();
    EXPECT_THAT(at(10, 10), IsColor(Color{255, 255, 255}, 0));
    EXPECT_THAT(at(11, 10), IsColor(Color{255, 0, 0}, 0));
    EXPECT_THAT(at(12, 10), IsColor(Color{0, 254, 0}, 0));
    EXPECT_THAT(at(10, 20), IsColor(Color{0, 255, 0}, 0));
}

// Alpha 128 over blue gives red 255 * 128 / 255 = 128 and blue 255 * 127 / 255 = 127, hence {128,
// 0, 127} within 2. The pixel with alpha 0 leaves the blue untouched.
TEST_F(Drawing, AlphaChannelIsKept) {
    platform::Image image =
        platform::loadImage(png("alpha.png", 2, 1, {{255, 0, 0, 128}, {255, 0, 0, 0}}));
    fill({0, 0, 255});
    platform::drawImage(5, 5, image, false);
    platform::present();
    EXPECT_THAT(at(5, 5), IsColor(Color{128, 0, 127}, 2));
    EXPECT_THAT(at(6, 5), IsColor(Color{0, 0, 255}, 0));
}

// Each case draws a one-pixel white image over a one-pixel box of `under`, tinted by `bright` and
// blended by `blend`. For example, Add at 128 with bright 200 adds 200 * 128 / 255, about 100, to
// black.
TEST_F(Drawing, ColourMultiplierAndBlendModes) {
    platform::Image white = platform::loadImage(png("white.png", 1, 1, {{255, 255, 255, 255}}));
    struct Case {
        int bright[3];
        platform::Blend blend;
        int strength;
        Color under;
        Color expected;
    };
    const Case cases[] = {
        {{255, 255, 255}, platform::Blend::None, 255, {0, 0, 0}, {255, 255, 255}},
        {{240, 0, 0}, platform::Blend::None, 255, {0, 0, 0}, {240, 0, 0}},
        {{0, 0, 0}, platform::Blend::None, 255, {50, 50, 50}, {0, 0, 0}},
        {{255, 255, 255}, platform::Blend::Alpha, 128, {0, 0, 0}, {128, 128, 128}},
        {{100, 0, 0}, platform::Blend::Add, 255, {100, 10, 0}, {200, 10, 0}},
        {{200, 200, 200}, platform::Blend::Add, 128, {0, 0, 0}, {100, 100, 100}},
    };
    // Cases sit 2 pixels apart, so no draw touches another case's probe.
    int x = 0;
    for (const Case& c : cases) {
        platform::drawBox(x, 0, x + 1, 1, c.under, true);
        platform::setDrawBright(c.bright[0], c.bright[1], c.bright[2]);
        platform::setBlend(c.blend, c.strength);
        platform::drawImage(x, 0, white, false);
        // Blend and brightness are reset after each draw, so the next case and any later test
        // start from no blend and full brightness.
        platform::setBlend(platform::Blend::None);
        platform::setDrawBright(255, 255, 255);
        x += 2;
    }
    platform::present();
    x = 0;
    for (const Case& c : cases) {
        EXPECT_THAT(at(x, 0), IsColor(c.expected, 2)) << "case at x=" << x;
        x += 2;
    }
}

// Pictures with an alpha channel drawn faded or tinted (shadows, effects) combine the picture's
// own alpha with the blend strength, whichever path the renderer takes.
TEST_F(Drawing, FadedAndTintedPicturesKeepTheirOwnAlpha) {
    // The glow is half-transparent grey; the solid picture has alpha 200 in its first pixel and a
    // fully clear second pixel.
    platform::Image glow = platform::loadImage(png("glow.png", 1, 1, {{200, 200, 200, 128}}));
    platform::Image solid =
        platform::loadImage(png("solid.png", 2, 1, {{255, 255, 255, 200}, {0, 0, 0, 0}}));
    struct Case {
        platform::Image image;
        int bright;
        platform::Blend blend;
        int strength;
        Color under;
        Color expected;
    };
    // Traced: solid at Alpha 128 has alpha 200 * 128 / 255, about 100, so white over black gives
    // 100. With bright 0 it is black, and 200 keeps 200 * 155 / 255, about 122. Glow at Add 128
    // adds 200 * (128 * 128 / 255 = 64) / 255, about 50; at Add 255 it adds about 100 to 10,
    // giving 110.
    const Case cases[] = {
        {solid, 255, platform::Blend::Alpha, 128, {0, 0, 0}, {100, 100, 100}},
        {solid, 0, platform::Blend::Alpha, 128, {200, 200, 200}, {122, 122, 122}},
        {glow, 255, platform::Blend::Add, 128, {0, 0, 0}, {50, 50, 50}},
        {glow, 255, platform::Blend::Add, 255, {10, 10, 10}, {110, 110, 110}},
    };
    int x = 0;
    for (const Case& c : cases) {
        platform::drawBox(x, 0, x + 2, 1, c.under, true);
        platform::setDrawBright(c.bright, c.bright, c.bright);
        platform::setBlend(c.blend, c.strength);
        platform::drawImage(x, 0, c.image, false);
        platform::setBlend(platform::Blend::None);
        platform::setDrawBright(255, 255, 255);
        // Under-boxes are 2 wide and cases are 4 apart, so the solid picture's clear second pixel
        // lands on its own under-box.
        x += 4;
    }
    platform::present();
    x = 0;
    for (const Case& c : cases) {
        EXPECT_THAT(at(x, 0), IsColor(c.expected, 3)) << "case at x=" << x;
        x += 4;
    }
}

// Alpha 64 white over black gives about 64, and the two Add boxes of red 100 sum to 200. The
// triangle blends with the Alpha 64 set just before it.
TEST_F(Drawing, ShapesBlendWithTheCurrentMode) {
    fill({0, 0, 0});
    platform::setBlend(platform::Blend::Alpha, 64);
    platform::drawBox(0, 0, 10, 10, {255, 255, 255}, true);
    platform::setBlend(platform::Blend::Add, 255);
    platform::drawBox(20, 0, 30, 10, {100, 0, 0}, true);
    platform::drawBox(20, 0, 30, 10, {100, 0, 0}, true);
    platform::setBlend(platform::Blend::Alpha, 64);
    platform::drawTriangle(40, 0, 60, 0, 40, 20, {255, 255, 255});
    platform::setBlend(platform::Blend::None);
    platform::present();
    EXPECT_THAT(at(5, 5), IsColor(Color{64, 64, 64}, 2));
    EXPECT_THAT(at(25, 5), IsColor(Color{200, 0, 0}, 2));
    EXPECT_THAT(at(42, 2), IsColor(Color{64, 64, 64}, 2));
}

// Boxes cover x1 up to but not including x2, and likewise for y, so 19 is inside and 20 is not.
// The unfilled box lights only its border (columns 30 and 39, rows 10 and 19) and leaves the
// centre (35, 15) black.
TEST_F(Drawing, BoxesExcludeRightColumnAndBottomRow) {
    fill({0, 0, 0});
    platform::drawBox(10, 10, 20, 20, {255, 0, 0}, true);
    platform::drawBox(30, 10, 40, 20, {0, 0, 255}, false);
    platform::present();
    const Color red{255, 0, 0}, blue{0, 0, 255}, black{0, 0, 0};
    struct Probe {
        int x, y;
        Color expected;
    };
    for (Probe p :
         {Probe{10, 10, red}, Probe{19, 19, red}, Probe{20, 19, black}, Probe{19, 20, black},
          Probe{9, 10, black}, Probe{30, 10, blue}, Probe{39, 10, blue}, Probe{30, 19, blue},
          Probe{39, 19, blue}, Probe{35, 15, black}, Probe{40, 10, black}, Probe{35, 20, black}})
        EXPECT_THAT(at(p.x, p.y), IsColor(p.expected, 0)) << p.x << "," << p.y;
}

// The 4-wide line at x = 100 covers 98 to 101: two columns to the left and one to the right. The
// 1-wide line covers only row 100.
TEST_F(Drawing, ThickLinesAndTriangles) {
    fill({0, 0, 0});
    platform::drawLine(100, 100, 100, 200, {255, 255, 255}, 4);
    platform::drawLine(300, 100, 400, 100, {255, 255, 255}, 1);
    platform::drawTriangle(500, 100, 600, 100, 500, 200, {0, 255, 0});
    platform::present();
    for (int x = 98; x <= 101; ++x) EXPECT_THAT(at(x, 150), IsColor(Color{255, 255, 255}, 0)) << x;
    EXPECT_THAT(at(97, 150), IsColor(Color{0, 0, 0}, 0));
    EXPECT_THAT(at(102, 150), IsColor(Color{0, 0, 0}, 0));
    EXPECT_THAT(at(350, 100), IsColor(Color{255, 255, 255}, 0));
    EXPECT_THAT(at(350, 101), IsColor(Color{0, 0, 0}, 0));
    // Inside the triangle x + y stays at or below 700: (520, 120) sums to 640, while (590, 190)
    // sums to 780 and lies outside.
    EXPECT_THAT(at(520, 120), IsColor(Color{0, 255, 0}, 0));
    EXPECT_THAT(at(590, 190), IsColor(Color{0, 0, 0}, 0));
}

TEST_F(Drawing, StretchedAndRotatedDrawsAreFiltered) {
    platform::Image image =
        platform::loadImage(png("two.png", 2, 1, {{0, 0, 0, 255}, {255, 255, 255, 255}}));
    platform::Image red =
        platform::loadImage(png("red.png", 10, 10, std::vector<Rgba>(100, {255, 0, 0, 255})));
    fill({0, 0, 255});
    // Stretching 2 pixels to 200 keeps the source colours exactly at the ends and mixes them in
    // the middle.
    platform::drawImageStretched(0, 0, 200, 10, image, false);
    platform::drawImageRotated(400, 300, 2.0, 0.0, red, false);
    platform::drawImageRotated(600, 300, 1.0, M_PI / 4, red, false);
    platform::present();
    EXPECT_THAT(at(2, 5), IsColor(Color{0, 0, 0}, 0));
    EXPECT_THAT(at(197, 5), IsColor(Color{255, 255, 255}, 0));
    Color middle = at(100, 5);  // bilinear: between the two source pixels
    EXPECT_GT(middle.r, 60);
    EXPECT_LT(middle.r, 200);
    // Ten pixels scaled by 2 around (400, 300): 390..409.
    EXPECT_THAT(at(391, 291), IsColor(Color{255, 0, 0}, 0));
    EXPECT_THAT(at(408, 308), IsColor(Color{255, 0, 0}, 0));
    EXPECT_THAT(at(388, 300), IsColor(Color{0, 0, 255}, 0));
    EXPECT_THAT(at(411, 300), IsColor(Color{0, 0, 255}, 0));
    // Turned by 45 degrees the square's corner points up: (600, 294) is inside, (595, 295) not.
    EXPECT_THAT(at(600, 294), IsColor(Color{255, 0, 0}, 30));
    // The turned square is a diamond with half-diagonal 10 * sqrt(2) / 2, about 7.07. (595, 295)
    // lies 5 + 5 = 10 from the centre along both axes, so it is outside. The 30 tolerance above
    // allows for filtering near the corner.
    EXPECT_THAT(at(595, 295), IsColor(Color{0, 0, 255}, 0));
}

TEST_F(Drawing, CellsMissingFilesAndDeletion) {
    const Rgba r{255, 0, 0, 255}, g{0, 0, 255, 255}, w{255, 255, 255, 255}, k{10, 10, 10, 255};
    std::vector<Rgba> sheet(16);
    // The 4 by 4 sheet has four 2 by 2 quadrants of one colour each: red top left, blue top right,
    // white bottom left and near-black bottom right.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            sheet[std::size_t(y * 4 + x)] = y < 2 ? (x < 2 ? r : g) : (x < 2 ? w : k);
    std::vector<platform::Image> cells =
        platform::loadImageCells(png("sheet.png", 4, 4, sheet), 2, 2, 2, 2);
    ASSERT_EQ(cells.size(), 4u);
    fill({0, 0, 0});
    // The expected colours show the cells come back across the top row first, then the bottom row.
    for (int i = 0; i < 4; ++i) platform::drawImage(10 * i, 0, cells[std::size_t(i)], false);
    platform::present();
    EXPECT_THAT(at(1, 1), IsColor(Color{255, 0, 0}, 0));
    EXPECT_THAT(at(11, 1), IsColor(Color{0, 0, 255}, 0));
    EXPECT_THAT(at(21, 1), IsColor(Color{255, 255, 255}, 0));
    EXPECT_THAT(at(31, 1), IsColor(Color{10, 10, 10}, 0));

    // A missing file gives -1, a missing sheet gives one -1 per cell (9 for 3 by 3), and a file
    // that is not a PNG gives -1 as well.
    EXPECT_EQ(platform::loadImage("no/such.png"), -1);
    std::vector<platform::Image> missing = platform::loadImageCells("no/such.png", 3, 3, 16, 16);
    EXPECT_EQ(missing, std::vector<platform::Image>(9, -1));
    std::string notPng = (tempDirectory() / "bad.png").string();
    { std::ofstream(notPng) << "not a picture"; }
    EXPECT_EQ(platform::loadImage(notPng), -1);

    // After deleteImage only that handle fails imageSize; deleteAllImages makes the remaining
    // handles fail too.
    int w0 = 0, h0 = 0;
    EXPECT_TRUE(platform::imageSize(cells[0], w0, h0));
    EXPECT_EQ(w0, 2);
    platform::deleteImage(cells[0]);
    EXPECT_FALSE(platform::imageSize(cells[0], w0, h0));
    platform::deleteAllImages();
    EXPECT_FALSE(platform::imageSize(cells[3], w0, h0));
    // A stale handle is never given to a new image, so it keeps drawing nothing.
    platform::Image fresh = platform::loadImage(png("one.png", 1, 1, {w}));
    EXPECT_TRUE(std::find(cells.begin(), cells.end(), fresh) == cells.end());
    fill({0, 0, 0});
    // Neither the deleted handle nor -1 draws anything, so the pixel stays black.
    platform::drawImage(0, 0, cells[1], false);
    platform::drawImage(0, 0, -1, false);
    platform::present();
    EXPECT_THAT(at(0, 0), IsColor(Color{0, 0, 0}, 0));
}

TEST_F(Drawing, JapaneseTextRendersAsDistinctGlyphs) {
    EXPECT_EQ(platform::textWidth(""), 0);
    EXPECT_GT(platform::textWidth("あ"), 10);
    EXPECT_GT(platform::fontHeight(), 12);
    EXPECT_LT(platform::fontHeight(), 24);
    // A missing glyph would draw the same box for both characters.
    auto pattern = [&](const std::string& s) {
        fill({0, 0, 0});
        platform::drawText(0, 0, s, {255, 255, 255});
        platform::present();
        std::string bits;
        for (int y = 0; y < platform::fontHeight(); ++y)
            for (int x = 0; x < 18; ++x) bits += at(x, y).r > 128 ? '#' : '.';
        return bits;
    };
    std::string kan = pattern("漢"), ji = pattern("字"), a = pattern("あ");
    EXPECT_NE(kan, ji);
    EXPECT_NE(kan, a);
    // Without a lit pixel, two blank patterns would also be equal, so this makes sure the glyph is
    // actually drawn.
    EXPECT_NE(kan.find('#'), std::string::npos);

    fill({0, 0, 0});
    platform::drawText(10, 10, "はい", {255, 0, 0});
    platform::present();
    int reds = 0;
    // Across the 35 by 20 area every pixel must have green 0, and more than 10 pixels must be
    // strongly red.
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 45; ++x) {
            Color c = at(x, y);
            if (c.r > 200) ++reds;
            EXPECT_EQ(c.g, 0);
        }
    EXPECT_GT(reds, 10);
}

}  // namespace
