// The frame, scripted input, the tap rule, the wheel, the text field, sounds, random numbers,
// debug text and screenshots.

#include <fstream>

#include "tests/support/headless_fixture.h"
#include "tests/support/test_files.h"

using namespace headless;

namespace {

// Each test runs in a HeadlessTempDirTest; its tempDirectory() holds the wav and screenshot files
// written here.
class Frame : public HeadlessTempDirTest {};

// Four frames are queued, but five message checks run. The fifth check finds the queue empty,
// keeps the last position (9, 9) and reports no buttons. The tap frame sets only taps, yet
// mouseButtons reports MouseLeft for that frame, so a tap counts as pressed in the frame it
// arrives in.
TEST_F(Frame, ScriptFeedsOneFramePerMessageCheck) {
    platform::InputFrame tap = frame(7, 8);
    tap.taps = platform::MouseLeft;
    platform::InputFrame wheel = frame(9, 9);
    wheel.wheel = -2;
    platform::queueInput(
        {frame(1, 2, platform::MouseLeft), tap, frame(3, 4, platform::MouseRight), wheel});
    // pendingInput counts the frames not yet consumed; each processMessages takes one.
    EXPECT_EQ(platform::pendingInput(), 4u);
    struct Expect {
        int x, y, buttons;
    };
    for (Expect e : {Expect{1, 2, platform::MouseLeft}, Expect{7, 8, platform::MouseLeft},
                     Expect{3, 4, platform::MouseRight}, Expect{9, 9, 0}, Expect{9, 9, 0}}) {
        // The fifth call still returns true with nothing queued, so an empty script does not close
        // the window.
        ASSERT_TRUE(platform::processMessages());
        int x = 0, y = 0;
        platform::mousePosition(x, y);
        EXPECT_EQ(x, e.x);
        EXPECT_EQ(y, e.y);
        EXPECT_EQ(platform::mouseButtons(), e.buttons);
    }
    // The wheel of a frame waits until read, and reading resets it.
    EXPECT_EQ(platform::takeWheel(), -2);
    EXPECT_EQ(platform::takeWheel(), 0);
    // All four frames are used up, and the extra fifth check did not make the count go below zero.
    EXPECT_EQ(platform::pendingInput(), 0u);
}

// The hook gets the frame count once per message check, not per present: 0 before any present,
// then 1 twice. The second 1 comes from the check after the close, so the hook runs even when the
// check returns false. frameCount counts presents only.
TEST_F(Frame, CloseEndsEveryMessageCheckAndHookSeesFrames) {
    std::vector<long> seen;
    platform::setFrameHook([&](long f) { seen.push_back(f); });
    platform::InputFrame close = frame(0, 0);
    close.close = true;
    platform::queueInput({frame(0, 0), close});
    EXPECT_TRUE(platform::processMessages());
    platform::present();
    // The close frame makes this check return false. windowClosed stays true afterwards, and every
    // later check also returns false.
    EXPECT_FALSE(platform::processMessages());
    EXPECT_TRUE(platform::windowClosed());
    EXPECT_FALSE(platform::processMessages());
    EXPECT_EQ(seen, (std::vector<long>{0, 1, 1}));
    EXPECT_EQ(platform::frameCount(), 1);
}

TEST_F(Frame, TextFieldEditsBoundsAndEnds) {
    struct Case {
        int maxLength;
        bool halfWidthOnly, escapeCancels;
        std::string typed;
        std::string text;
        int state;
    };
    // Fields are max length, half-width only, Escape cancels, keys typed, expected text, and
    // expected state. State 0 is still editing, 1 is ended by Enter, 2 is cancelled by Escape.
    // Keys past the limit are dropped ("1234567" with limit 5 gives "12345"). Without the cancel
    // flag, Escape is ignored. With it, Escape keeps "12" and drops the later "3". A full-width
    // character counts two toward the limit: a=1, あ brings it to 3, い would make 5 > 4, and b
    // makes 4. Backspace removes a whole character, not one byte.
    const Case cases[] = {
        {15, true, false, "192.168.0.1", "192.168.0.1", 0},
        {15, true, false, "10.0.0.1\n", "10.0.0.1", 1},
        {5, true, false, "1234567", "12345", 0},
        {15, true, false, "ab\bc", "ac", 0},
        {15, true, false,
         "12\x1b"
         "3",
         "123", 0},
        {15, true, true,
         "12\x1b"
         "3",
         "12", 2},
        {15, true, false, "1あ2", "12", 0},
        {4, false, false, "aあいb", "aあb", 0},  // い would pass the limit, b still fits
        {15, false, false, "あい\b", "あ", 0},
    };
    for (const Case& c : cases) {
        platform::TextField field =
            platform::makeTextField(c.maxLength, c.halfWidthOnly, c.escapeCancels);
        // Only the active field receives typed keys, so activation must come before the input is
        // queued.
        platform::activateTextField(field);
        platform::queueInput(type(c.typed));
        platform::processMessages();
        EXPECT_EQ(platform::textFieldText(field), c.text) << c.typed;
        EXPECT_EQ(platform::textFieldState(field), c.state) << c.typed;
        // Each case's field is freed before the next case makes its own.
        platform::deleteTextField(field);
    }
}

TEST_F(Frame, TextFieldOnlyTakesKeysWhileActive) {
    platform::TextField field = platform::makeTextField(15, true, false);
    // setTextFieldText applies the half-width filter as well, so あ is dropped.
    platform::setTextFieldText(field, "1.2あ");
    EXPECT_EQ(platform::textFieldText(field), "1.2");
    // The field is not active yet, so this 9 never reaches it.
    platform::queueInput(type("9"));
    platform::processMessages();
    EXPECT_EQ(platform::textFieldText(field), "1.2");
    platform::activateTextField(field);
    platform::queueInput(type("3\n4"));
    platform::processMessages();
    // Enter ends the edit, and the 4 typed after it in the same frame is not taken.
    EXPECT_EQ(platform::textFieldText(field), "1.23");
    EXPECT_EQ(platform::textFieldState(field), 1);
    platform::activateTextField(field);
    // Activating the field again sets its state back to 0 (editing).
    EXPECT_EQ(platform::textFieldState(field), 0);
    platform::clearScreen();
    platform::drawTextField(100, 100, field);
    platform::present();
    // More than five pixels with red above 128 in the 40x20 area at the field's place show that
    // the field was drawn there.
    int lit = 0;
    for (int x = 100; x < 140; ++x)
        for (int y = 100; y < 120; ++y) lit += platform::readPixel(x, y).r > 128;
    EXPECT_GT(lit, 5);
}

// A frame's keys last that frame only. While a text field has the keyboard the letters, Enter
// and Escape are typing, not a button's key: only the step keys (the arrows) and Tab are
// reported.
TEST_F(Frame, KeysLastOneFrameAndATextFieldKeepsItsOwn) {
    const platform::KeySet typed = platform::letterKey('t') | platform::letterKey('7') |
                                   platform::KeyEnter | platform::KeyEscape | platform::KeySpace;
    auto withKeys = [](platform::KeySet keys) {
        platform::InputFrame f = frame(5, 5);
        f.keys = keys;
        return f;
    };
    // The second frame carries no keys, so the next check shows that keys do not carry over.
    platform::queueInput({withKeys(typed | platform::KeyLeft), frame(5, 5)});
    ASSERT_TRUE(platform::processMessages());
    EXPECT_EQ(platform::keysPressed(), typed | platform::KeyLeft);
    ASSERT_TRUE(platform::processMessages());
    EXPECT_EQ(platform::keysPressed(), 0u);

    const platform::TextField field = platform::makeTextField(10, true, true);
    platform::activateTextField(field);
    platform::queueInput({withKeys(typed | platform::KeyLeft | platform::KeyTab)});
    ASSERT_TRUE(platform::processMessages());
    EXPECT_EQ(platform::keysPressed(), platform::KeyLeft | platform::KeyTab)
        << "a field types neither the arrows nor Tab";
    // Once the field is deleted, the same keys are reported in full again.
    platform::deleteTextField(field);
    platform::queueInput({withKeys(typed)});
    ASSERT_TRUE(platform::processMessages());
    EXPECT_EQ(platform::keysPressed(), typed) << "the field is gone";
}

TEST_F(Frame, SoundsCountPlaysAndKeepVolume) {
    std::string wav = (tempDirectory() / "beep.wav").string();
    ASSERT_TRUE(testfiles::writeWav(wav));
    platform::Sound sound = platform::loadSound(wav, 3);
    ASSERT_NE(sound, -1);
    EXPECT_EQ(platform::loadSound("no/such.wav", 3), -1);
    // soundPlayCount counts each playSound call, and stopSound does not reset the count.
    for (int i = 0; i < 5; ++i) platform::playSound(sound);  // more plays than buffers: no failure
    platform::stopSound(sound);
    EXPECT_EQ(platform::soundPlayCount(sound), 5);
    EXPECT_EQ(platform::soundVolume(sound), 255);
    // Volume starts at 255 and is clamped into 0..255: 300 becomes 255 and -5 becomes 0.
    for (auto [set, kept] : {std::pair{128, 128}, {300, 255}, {-5, 0}}) {
        platform::setSoundVolume(sound, set);
        EXPECT_EQ(platform::soundVolume(sound), kept);
    }
    // Handle -1 is not a sound: playing it and setting its volume do nothing, and its volume reads
    // -1.
    platform::playSound(-1);
    platform::setSoundVolume(-1, 10);
    EXPECT_EQ(platform::soundVolume(-1), -1);
}

TEST_F(Frame, RandomIsInRangeAndRepeatsWithItsSeed) {
    // randomInt(n) is expected to return 0..n inclusive. Reseeding with 42 must give the same 50
    // draws, and 200 draws of randomInt(1) must hit both 0 and 1.
    platform::seedRandom(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(platform::randomInt(9));
    platform::seedRandom(42);
    bool seen[2] = {false, false};
    for (int i = 0; i < 50; ++i) EXPECT_EQ(platform::randomInt(9), first[std::size_t(i)]);
    for (int i = 0; i < 200; ++i) {
        int v = platform::randomInt(1);
        ASSERT_TRUE(v == 0 || v == 1);
        seen[v] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
    EXPECT_EQ(platform::randomInt(0), 0);
}

TEST_F(Frame, DebugTextStaysOverThePicture) {
    platform::debugText("error!");
    // debugLines holds one entry per debugText call.
    ASSERT_EQ(platform::debugLines().size(), 1u);
    platform::clearScreen();
    platform::present();
    // The top-left 50x20 area still shows lit pixels after clearScreen, so the text is laid on
    // when the frame is presented.
    int lit = 0;
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 20; ++y) lit += platform::readPixel(x, y).r > 128;
    EXPECT_GT(lit, 5);
    // The scene's own picture is untouched: a dialog drawn next frame over it shows no double.
    platform::present();
    int again = 0;
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 20; ++y) again += platform::readPixel(x, y).r > 128;
    EXPECT_EQ(again, lit);
}

// saveScreenshot and readPixel both read the last presented picture. The white box drawn
// afterwards is in neither, so the pixel at (150, 120) keeps the box colour 12, 34, 56.
TEST_F(Frame, ScreenshotHoldsThePresentedPicture) {
    platform::clearScreen();
    platform::drawBox(100, 100, 200, 150, {12, 34, 56}, true);
    platform::present();
    platform::drawBox(0, 0, 800, 600, {255, 255, 255}, true);  // not presented yet
    std::string path = (tempDirectory() / "shot.png").string();
    ASSERT_TRUE(platform::saveScreenshot(path));
    platform::Color c = platform::readPixel(150, 120);
    EXPECT_EQ(c.r, 12);
    EXPECT_EQ(c.g, 34);
    EXPECT_EQ(c.b, 56);
    platform::Image shot = platform::loadImage(path);
    int w = 0, h = 0;
    ASSERT_TRUE(platform::imageSize(shot, w, h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    // The saved 800x600 file is drawn back: the box pixel has blue 56, and (50, 50) outside the
    // box has blue 0.
    platform::drawImage(0, 0, shot, false);
    platform::present();
    EXPECT_EQ(platform::readPixel(150, 120).b, 56);
    EXPECT_EQ(platform::readPixel(50, 50).b, 0);
    // A folder that does not exist makes the save fail instead of creating the folder.
    EXPECT_FALSE(platform::saveScreenshot((tempDirectory() / "no/dir/shot.png").string()));
}

}  // namespace
