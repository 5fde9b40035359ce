// Buttons: the inside test, hover and click with their sounds, and how they are drawn.

#include "tests/support/headless_fixture.h"
#include "tests/support/test_files.h"
#include "ui/button.h"
#include "ui/mouse_state.h"

using headless::IsColor;
using platform::Color;

namespace {

// The fixture wires a MouseState to two sounds loaded from a WAV in the test's temporary folder.
// The play counts then start from nothing in each test.
class Buttons : public HeadlessTempDirTest {
protected:
    void SetUp() override {
        HeadlessTempDirTest::SetUp();
        // Sounds of our own, so the plays can be counted whether or not the art is built.
        std::string wav = (tempDirectory() / "beep.wav").string();
        // ASSERT ends SetUp here, so no sound is ever loaded from a file that was not written.
        ASSERT_TRUE(testfiles::writeWav(wav));
        sounds.mouseOver = platform::loadSound(wav, 3);
        sounds.decide = platform::loadSound(wav, 3);
        mouse.sounds = &sounds;
    }
    // Every call rewrites the same white.png, so the image returned is always the latest size
    // asked for.
    platform::Image whiteImage(int w, int h) {
        std::string path = (tempDirectory() / "white.png").string();
        EXPECT_TRUE(testfiles::writeSolidPng(path, w, h, {255, 255, 255, 255}));
        return platform::loadImage(path);
    }
    // Fills the whole 800 by 600 screen, so any pixel read back shows only what was drawn over a
    // known colour.
    void background(Color c) { platform::drawBox(0, 0, 800, 600, c, true); }
    MouseState mouse;
};

// The box starts at x 100, y 100 and is 50 wide and 20 high. Only x 101..149 and y 101..119 count
// as over: x 100 and y 100 (the left and top lines) and x 150 and y 120 do not.
TEST_F(Buttons, InsideTestLeavesOutTheLeftAndTopEdgeLines) {
    Button b = makeBoxButton(&mouse, 100, 100, 50, 20, "x");
    struct Case {
        int x, y;
        bool over;
    };
    for (Case c :
         {Case{100, 110, false}, Case{101, 110, true}, Case{149, 110, true}, Case{150, 110, false},
          Case{120, 100, false}, Case{120, 101, true}, Case{120, 119, true}, Case{120, 120, false},
          Case{101, 101, true}, Case{149, 119, true}}) {
        mouse.x = c.x;
        mouse.y = c.y;
        EXPECT_EQ(isOver(b), c.over) << c.x << "," << c.y;
    }
}

// Each step puts the cursor over the button (x 120) or away (x 10), runs one update, and checks
// cumulative sound counts. Only leftFrames 1 clicks, so held (2) and slid-on (5) presses do not.
// Moving away resets hover to 0, and the hover sound plays when hover reaches 2.
TEST_F(Buttons, HoverCountsFramesAndSoundsOnTheSecond) {
    Button b = makePictureButton(&mouse, 100, 100, 50, 50, -1);
    struct Step {
        bool over;
        int leftFrames;
        int hover;
        bool clicked;
        long overSounds, decideSounds;
    };
    const Step steps[] = {
        {true, 0, 1, false, 0, 0},   // first frame over: no sound yet
        {true, 0, 2, false, 1, 0},   // second frame: the hover sound
        {true, 1, 3, true, 1, 1},    // the press: a click and the decide sound
        {true, 2, 4, false, 1, 1},   // held: no second click
        {false, 2, 0, false, 1, 1},  // away: resting again
        {true, 1, 1, true, 1, 2},    // pressed on the first frame over: only the decide sound
        {true, 0, 2, false, 2, 2},   // the hover sound follows on the next frame
        {true, 5, 3, false, 2, 2},   // slid on while held: no click
    };
    int n = 0;
    for (const Step& s : steps) {
        mouse.x = s.over ? 120 : 10;
        mouse.y = 120;
        mouse.leftFrames = s.leftFrames;
        updateButton(b);
        EXPECT_EQ(b.hover, s.hover) << "step " << n;
        EXPECT_EQ(b.clicked, s.clicked) << "step " << n;
        EXPECT_EQ(platform::soundPlayCount(sounds.mouseOver), s.overSounds) << "step " << n;
        EXPECT_EQ(platform::soundPlayCount(sounds.decide), s.decideSounds) << "step " << n;
        ++n;
    }
}

// done keeps the number of updates already run, so each case only adds updates up to its frame
// total. Red grows by 8 per hover frame over the white picture (1 gives 8, 30 gives 240). Hover
// stops counting at 30, so 45 frames still show 240.
TEST_F(Buttons, PictureTurnsRedUpToThirtyFramesOfHover) {
    Button b = makePictureButton(&mouse, 100, 100, 20, 20, whiteImage(20, 20));
    mouse.x = 110;
    mouse.y = 110;
    struct Case {
        int frames;
        int hover;
        Color shown;
    };
    int done = 0;
    for (Case c : {Case{0, 0, {0, 0, 0}}, Case{1, 1, {8, 0, 0}}, Case{10, 10, {80, 0, 0}},
                   Case{30, 30, {240, 0, 0}}, Case{45, 30, {240, 0, 0}}}) {
        for (; done < c.frames; ++done) updateButton(b);
        EXPECT_EQ(b.hover, c.hover);
        background({0, 0, 255});
        drawButton(b);
        platform::present();
        EXPECT_THAT(platform::readPixel(110, 110), IsColor(c.shown, 1)) << c.frames;
    }
    // The multiplier is put back for whatever is drawn next.
    background({0, 0, 0});
    platform::drawImage(0, 0, b.image, false);
    platform::present();
    EXPECT_THAT(platform::readPixel(5, 5), IsColor(Color{255, 255, 255}, 0));
}

TEST_F(Buttons, DisabledPictureIsHalfSeenAndIgnoresTheMouse) {
    Button b = makePictureButton(&mouse, 100, 100, 20, 20, whiteImage(20, 20));
    // The description makes the later read at y 580 meaningful: a disabled button draws no bar
    // even when it has one.
    setDescription(b, "説明");
    b.enabled = false;
    mouse.x = 110;
    mouse.y = 110;
    mouse.leftFrames = 1;
    updateButton(b);
    EXPECT_FALSE(b.clicked);
    EXPECT_EQ(b.hover, 0);
    background({0, 0, 255});
    drawButton(b);
    platform::drawBox(300, 300, 310, 310, {255, 255, 255}, true);  // blend is back to none
    platform::present();
    // At hover 0 the picture shows black, as at frame 0 in the previous test. Drawn at half
    // strength over blue, it leaves 0, 0, 127.
    EXPECT_THAT(platform::readPixel(110, 110), IsColor(Color{0, 0, 127}, 2));
    EXPECT_THAT(platform::readPixel(125, 580), IsColor(Color{0, 0, 255}, 0));  // no description bar
    EXPECT_THAT(platform::readPixel(305, 305), IsColor(Color{255, 255, 255}, 0));
}

// The cursor at 190,120 lies inside the box at 100,100, which is 100 wide and 24 high. The fill
// greys from 100 to 128 under it whatever enabled says. The white outline covers 100,100 and
// 199,123, while 200,124 is already background.
TEST_F(Buttons, BoxButtonGreysUnderTheCursorEvenDisabled) {
    Button b = makeBoxButton(&mouse, 100, 100, 100, 24, "はい");
    struct Case {
        bool enabled;
        bool over;
        Color inside;
    };
    for (Case c : {Case{true, false, {100, 100, 100}}, Case{true, true, {128, 128, 128}},
                   Case{false, true, {128, 128, 128}}, Case{false, false, {100, 100, 100}}}) {
        b.enabled = c.enabled;
        mouse.x = c.over ? 190 : 10;
        mouse.y = 120;
        updateButton(b);
        background({200, 200, 200});
        drawButton(b);
        platform::present();
        EXPECT_THAT(platform::readPixel(190, 120), IsColor(c.inside, 1));
        EXPECT_THAT(platform::readPixel(100, 100), IsColor(Color{255, 255, 255}, 0));  // outline
        EXPECT_THAT(platform::readPixel(199, 123), IsColor(Color{255, 255, 255}, 0));
        EXPECT_THAT(platform::readPixel(200, 124),
                    IsColor(Color{200, 200, 200}, 0));  // outside the box
    }
}

TEST_F(Buttons, DescriptionBarWhileHovered) {
    Button b = makeBoxButton(&mouse, 100, 100, 100, 24, "");
    setDescription(b, "設定を行います");
    mouse.x = 150;
    mouse.y = 110;
    updateButton(b);
    background({200, 200, 200});
    drawButton(b);
    platform::present();
    // The bar covers 121,569 through 679,591, and x 680 is past it. Counting bright pixels in the
    // text area shows glyphs were drawn without depending on exact shapes.
    EXPECT_THAT(platform::readPixel(121, 569), IsColor(Color{100, 100, 100}, 1));
    EXPECT_THAT(platform::readPixel(679, 591), IsColor(Color{100, 100, 100}, 1));
    EXPECT_THAT(platform::readPixel(680, 591), IsColor(Color{200, 200, 200}, 0));
    int white = 0;
    for (int x = 124; x < 240; ++x)
        for (int y = 572; y < 590; ++y) white += platform::readPixel(x, y).r > 220;
    EXPECT_GT(white, 20);
    // A description longer than its bar's buffer is cut at a character boundary.
    setDescription(b, std::string(300, 'a') + "あ");
    EXPECT_EQ(b.description.size(), 255u);
    // The 3-byte UTF-8 "あ" after 254 letters would end at byte 257, past the 255 kept, so it is
    // dropped whole and 254 bytes remain. After 300 letters, the cut falls among the plain letters
    // and 255 remain.
    setDescription(b, std::string(254, 'a') + "あ");
    EXPECT_EQ(b.description, std::string(254, 'a'));
}

}  // namespace
