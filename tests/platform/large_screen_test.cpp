// Large screens: a window larger than 800x600 draws the picture at twice the size, each picture
// from its twin drawn at twice the size (NAME@2x.png) and text set at twice the font size; an
// 800x600 window draws the pictures of the game's own size. Checked on the screenshot, which
// holds the picture at its own resolution, against the shipped files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/png_picture.h"

namespace {

namespace fs = std::filesystem;

using testpng::Picture;

// The largest difference of a colour channel between the screenshot at (sx, sy) and the
// picture's pixels from (px, py), w x h of them, the picture laid over black.
int largestDifference(const Picture& shot, int sx, int sy, const Picture& picture, int px, int py,
                      int w, int h) {
    int largest = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* s = shot.at(sx + x, sy + y);
            const unsigned char* p = picture.at(px + x, py + y);
            for (int c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs(int(s[c]) - p[c] * p[3] / 255));
        }
    return largest;
}

class LargeScreen : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        previous = fs::current_path();
        fs::current_path(KOLVARO_RUN_DIR);
        ASSERT_TRUE(fs::exists("data/image/background@2x.png")) << "the generated art is missing";
        platform::Options options;
        options.headless = true;
        options.windowWidth = 800 * scale();
        options.windowHeight = 600 * scale();
        ASSERT_TRUE(platform::init(options));
        shotPath = (fs::temp_directory_path() /
                    ("kolvaro-large-screen-" + std::to_string(::getpid()) + ".png"))
                       .string();
    }
    void TearDown() override {
        platform::shutdown();
        std::error_code ec;
        fs::remove(shotPath, ec);
        fs::current_path(previous, ec);
    }

    int scale() const { return GetParam(); }
    // The file a picture is drawn from at this window's scale.
    std::string twin(const std::string& name) const {
        return "data/image/" + name + (scale() == 2 ? "@2x.png" : ".png");
    }
    // Presents the frame drawn so far and reads its screenshot.
    Picture shot() {
        platform::present();
        EXPECT_TRUE(platform::saveScreenshot(shotPath));
        Picture p = testpng::read(shotPath);
        EXPECT_EQ(p.width, 800 * scale());
        EXPECT_EQ(p.height, 600 * scale());
        return p;
    }

    fs::path previous;
    std::string shotPath;
};

TEST_P(LargeScreen, AWholePictureIsItsTwinByteForByte) {
    platform::processMessages();
    platform::drawImage(0, 0, platform::loadImage("data/image/background.png"), false);
    const Picture s = shot(), expected = testpng::read(twin("background"));
    ASSERT_EQ(expected.width, 800 * scale());
    ASSERT_EQ(s.width, expected.width);
    ASSERT_EQ(s.height, expected.height);
    EXPECT_EQ(largestDifference(s, 0, 0, expected, 0, 0, s.width, s.height), 0);
}

TEST_P(LargeScreen, ACellOfASheetIsCutFromItsTwin) {
    // A piece's cell (64x64 in picture units) over black: its edges show whether the twin's
    // detail or a stretched copy of the small sheet was drawn.
    const std::vector<platform::Image> cells =
        platform::loadImageCells("data/image/koma.png", 8, 6, 64, 64);
    const int k = scale();
    const Picture sheet = testpng::read(twin("koma"));
    ASSERT_EQ(sheet.width, 512 * k);
    struct Case {
        int cell, x, y;
    };
    for (const Case& c : {Case{0, 100, 100}, Case{9, 300, 200}, Case{42, 500, 300}}) {
        platform::processMessages();
        platform::clearScreen();
        platform::drawImage(c.x, c.y, cells[std::size_t(c.cell)], false);
        const Picture s = shot();
        // Blending over black may round a channel by one.
        EXPECT_LE(largestDifference(s, c.x * k, c.y * k, sheet, c.cell % 8 * 64 * k,
                                    c.cell / 8 * 64 * k, 64 * k, 64 * k),
                  2)
            << "cell " << c.cell;
    }
}

TEST_P(LargeScreen, TextIsSetAtTheWindowsScale) {
    // White text on black: set at the window's own resolution its strokes step from black to
    // white between two neighbouring pixels; text set small and stretched steps by half at most.
    const std::string text = "kolvaro 対戦 Hint";
    const int k = scale(), x = 100, y = 300;
    platform::processMessages();
    platform::clearScreen();
    platform::drawText(x, y, text, {255, 255, 255});
    const Picture s = shot();
    int steepest = 0, left = s.width, right = -1, top = s.height, bottom = -1;
    for (int py = 0; py < s.height; ++py)
        for (int px = 0; px < s.width; ++px) {
            const int v = s.at(px, py)[0];
            if (px > 0) steepest = std::max(steepest, std::abs(v - s.at(px - 1, py)[0]));
            if (v > 96) {
                left = std::min(left, px);
                right = std::max(right, px);
                top = std::min(top, py);
                bottom = std::max(bottom, py);
            }
        }
    EXPECT_GE(steepest, 200);
    // The ink lies where the text was put, as wide as the text measures in picture units.
    const int width = platform::textWidth(text) * k, height = platform::fontHeight() * k;
    EXPECT_GE(left, x * k);
    EXPECT_GE(top, y * k);
    EXPECT_LE(right, x * k + width);
    EXPECT_LE(bottom, y * k + height);
    EXPECT_GE(right - left, width * 8 / 10);
}

INSTANTIATE_TEST_SUITE_P(WindowScale, LargeScreen, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? std::string("Window1600x1200")
                                                    : std::string("Window800x600");
                         });

}  // namespace
