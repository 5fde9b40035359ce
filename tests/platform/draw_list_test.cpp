// Frames that change nothing are not drawn or shown again; frames that change only their end are
// drawn from a kept start that must never show what the frame before had there.

#include <string>

#include "tests/support/headless_fixture.h"

using namespace headless;

namespace {

class DrawList : public HeadlessTest {};

const platform::Color red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};

// A frame of a board at rest (a row of twelve boxes, the first in `first`) with one box that
// moves to `movingX`.
void boardFrame(int movingX, platform::Color first = red) {
    platform::processMessages();
    platform::clearScreen();
    for (int i = 0; i < 12; ++i)
        platform::drawBox(i * 20, 0, i * 20 + 10, 10, i ? red : first, true);
    platform::drawBox(movingX, 100, movingX + 10, 110, blue, true);
    platform::present();
}

TEST_F(DrawList, OnlyAChangedPictureIsShown) {
    struct Case {
        std::string name;
        int movingX;
        bool shown;
    };
    boardFrame(0);
    for (const Case& c : {Case{"the same frame again", 0, false}, Case{"once more", 0, false},
                          Case{"the box moved", 20, true}, Case{"at rest again", 20, false}}) {
        const long before = platform::framesShown();
        boardFrame(c.movingX);
        EXPECT_EQ(platform::framesShown() - before, c.shown ? 1 : 0) << c.name;
        // Shown or not, the picture is the frame's.
        EXPECT_EQ(platform::readPixel(c.movingX + 5, 105).b, 255) << c.name;
    }
}

TEST_F(DrawList, AKeptStartNeverShowsWhatTheFrameBeforeHadAfterIt) {
    // Enough frames that change only the moving box for the start to be kept and reused.
    for (int x = 0; x <= 200; x += 20) {
        boardFrame(x);
        EXPECT_EQ(platform::readPixel(x + 5, 105).b, 255) << x;
        if (x > 0) {
            EXPECT_EQ(platform::readPixel(x - 15, 105).b, 0) << "trail at " << x;
        }
        EXPECT_EQ(platform::readPixel(5, 5).r, 255) << x;
    }
    // A change before the kept part is drawn: the first box turns green.
    boardFrame(220, green);
    EXPECT_EQ(platform::readPixel(5, 5).g, 255);
    EXPECT_EQ(platform::readPixel(5, 5).r, 0);
    EXPECT_EQ(platform::readPixel(225, 105).b, 255);
    EXPECT_EQ(platform::readPixel(205, 105).b, 0);
}

TEST_F(DrawList, ADrawStateChangeIsAChange) {
    auto frame = [](int strength) {
        platform::processMessages();
        platform::clearScreen();
        platform::setBlend(platform::Blend::Alpha, strength);
        platform::drawBox(0, 0, 10, 10, white, true);
        platform::setBlend(platform::Blend::None);
        platform::present();
    };
    frame(255);
    EXPECT_EQ(platform::readPixel(5, 5).r, 255);
    const long before = platform::framesShown();
    frame(128);
    EXPECT_EQ(platform::framesShown() - before, 1);
    EXPECT_NEAR(platform::readPixel(5, 5).r, 128, 2);
}

TEST_F(DrawList, ANewDebugLineIsShownOverAnUnchangedPicture) {
    boardFrame(0);
    boardFrame(0);
    const long before = platform::framesShown();
    platform::debugText("a line");
    boardFrame(0);
    EXPECT_EQ(platform::framesShown() - before, 1);
}

}  // namespace
