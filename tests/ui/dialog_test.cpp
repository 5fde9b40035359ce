// Modal dialogs run over the scene's last picture and return their answers.

#include <filesystem>

#include "tests/support/headless_fixture.h"
#include "ui/dialog.h"

using namespace headless;
using platform::Color;

namespace {

class Dialogs : public HeadlessTempDirTest {};

// Each case queues a fresh input script and runs a new dialog. A press on frame 11 or later
// answers, and presents counts the frames before the answering one. idle(10) plus a click answers
// on frame 11, counting 10. A click is a press and a release, so a warm-up click, 10 idle frames
// and a click answer on frame 13, counting 12.
TEST_F(Dialogs, YesOrNoAnswers) {
    const int yesX = 400, yesY = 268, noX = 400, noY = 300;
    struct Case {
        const char* name;
        std::vector<platform::InputFrame> input;
        int result;
        long presents;  // frames drawn before the answer
    };
    platform::InputFrame close = frame(0, 0);
    close.close = true;
    // The yes button's left edge is x 304 (272 + 32). Like the box button's edge line it is
    // outside, so the first click there is ignored and the answer comes from x 305.
    const Case cases[] = {
        {"yes after the warm-up", idle(10, yesX, yesY) + click(yesX, yesY), 1, 10},
        {"no after the warm-up", idle(10, noX, noY) + click(noX, noY), 2, 10},
        {"click in the warm-up is ignored",
         click(yesX, yesY) + idle(10, noX, noY) + click(noX, noY), 2, 12},
        {"held through the warm-up counts on the eleventh frame",
         hold(11, yesX, yesY, platform::MouseLeft), 1, 10},
        {"the edge line of a button is outside",
         idle(10, 304, 268) + click(304, 268) + click(305, 268), 1, 12},
        // Last: a closed window stays closed.
        {"window closed", idle(3, 0, 0) + std::vector{close}, -1, 3},
    };
    for (const Case& c : cases) {
        platform::clearInput();
        platform::queueInput(c.input);
        long before = platform::frameCount();
        Dialog_YesOrNo dialog(sounds, "はい？");
        EXPECT_EQ(runDialog(dialog), c.result) << c.name;
        EXPECT_EQ(platform::frameCount() - before, c.presents) << c.name;
    }
}

// The default dialog sits at 272,192 and is 256 wide, centred on x 400. Both layouts inset each
// button 32 on each side, make it 24 high, and place yes 64 and no 96 below the top.
TEST_F(Dialogs, YesOrNoPlacesItsAnswersInsideItsBox) {
    struct Case {
        Dialog_YesOrNo dialog;
        int x, y, width;
        const char* yes;
        const char* no;
    };
    Case cases[] = {
        {Dialog_YesOrNo(sounds, "はい？"), 272, 192, 256, "はい", "いいえ"},
        {Dialog_YesOrNo(sounds, 240, 140, 320, 256, "成りますか？", "成る", "成らない"), 240, 140,
         320, "成る", "成らない"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yes);
        EXPECT_EQ(c.dialog.x, c.x);
        EXPECT_EQ(c.dialog.y, c.y);
        for (const Button* b : {&c.dialog.yesButton, &c.dialog.noButton}) {
            EXPECT_EQ(b->x, c.x + 32);
            EXPECT_EQ(b->width, c.width - 64);
            EXPECT_EQ(b->height, 24);
        }
        EXPECT_EQ(c.dialog.yesButton.y, c.y + 64);
        EXPECT_EQ(c.dialog.noButton.y, c.y + 96);
        EXPECT_EQ(c.dialog.yesButton.caption, c.yes);
        EXPECT_EQ(c.dialog.noButton.caption, c.no);
    }
}

// After requestClose, askYesOrNo answers -1 and showNotice presents no frame at all, so the frame
// count stays 0.
TEST_F(Dialogs, ClosedWindowAnswersMinusOneEverywhere) {
    platform::requestClose();
    EXPECT_EQ(askYesOrNo(sounds, "戻りますか？"), -1);
    showNotice(sounds, "終わり");  // returns at once
    EXPECT_EQ(platform::frameCount(), 0);
}

// A notice is its text width plus 64 wide, centred on x 400, and 128 high, centred on y 300. Empty
// text gives 64 wide at x 368 and y 236, with an OK button 0 wide.
TEST_F(Dialogs, NoticeSizeFollowsItsText) {
    std::unique_ptr<Dialog_Notice> empty = makeCenteredNotice(sounds, "");
    EXPECT_EQ(empty->x, 368);
    EXPECT_EQ(empty->width, 64);
    EXPECT_EQ(empty->y, 236);
    EXPECT_EQ(empty->height, 128);
    EXPECT_EQ(empty->okButton.width, 0);

    const std::string text = "接続が切断されました。対戦を続けます。";
    int w = platform::textWidth(text) + 64;
    std::unique_ptr<Dialog_Notice> notice = makeCenteredNotice(sounds, text);
    EXPECT_EQ(notice->x, 400 - w / 2);
    EXPECT_EQ(notice->width, w);
    EXPECT_EQ(notice->okButton.x, notice->x + 32);
    EXPECT_EQ(notice->okButton.y, 300);
    EXPECT_EQ(notice->okButton.width, w - 64);
    EXPECT_EQ(notice->okButton.height, 24);
    EXPECT_EQ(notice->okButton.caption, "はい");

    // Answered by its button once the warm-up is over.
    int bx = notice->okButton.x + 10;
    // The first click (2 frames) plus 9 idle frames fill the 11 ignored frames. The second click's
    // press on frame 12 answers, leaving its release queued.
    platform::queueInput(click(bx, 310) + idle(9, bx, 310) + click(bx, 310));
    EXPECT_EQ(runDialog(*notice), 1);
    EXPECT_EQ(platform::pendingInput(), 1u);  // the release after the answering press
}

// The scene is filled and presented, the dialog runs 5 idle frames, and the window closes at frame
// 6. The corner keeps the scene colour. 304,256 is the yes button's corner: 272 + 32 across, 192 +
// 64 down.
TEST_F(Dialogs, DrawnOverTheScenesLastPicture) {
    platform::drawBox(0, 0, 800, 600, {10, 20, 30}, true);
    platform::present();
    platform::queueInput(idle(5, 0, 0));
    closeAtFrame(6);
    EXPECT_EQ(askYesOrNo(sounds, "やめますか？"), -1);
    EXPECT_THAT(platform::readPixel(5, 5), IsColor(Color{10, 20, 30}, 0));
    EXPECT_THAT(platform::readPixel(304, 256), IsColor(Color{255, 255, 255}, 0));  // yes outline
    // The screen is not cleared between dialog frames: its half-black boxes deepen each frame.
    EXPECT_THAT(platform::readPixel(450, 270), IsColor(Color{0, 0, 0}, 1));
}

// Writes notice.png under the build folder's screenshots. Rows 268..283, 32 to 48 below the
// notice's top at 236, must hold many bright pixels, which shows the Japanese text drew glyphs.
TEST_F(Dialogs, NoticeScreenshotShowsJapaneseText) {
    std::filesystem::path dir = std::filesystem::path(KOLVARO_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    platform::drawBox(0, 0, 800, 600, {40, 60, 90}, true);
    platform::present();
    closeAtFrame(2);
    showNotice(sounds, "接続が切断されました。対戦を続けます。");
    ASSERT_TRUE(platform::saveScreenshot((dir / "notice.png").string()));
    int lit = 0;
    for (int x = 0; x < 800; ++x)
        for (int y = 236 + 32; y < 236 + 48; ++y) lit += platform::readPixel(x, y).r > 200;
    EXPECT_GT(lit, 100);
}

}  // namespace
