// The title at rest: after the first pictures, a second of frames shows at most a handful and
// asks for no more, with the cursor anywhere (a hovered button's glow fades in, then rests too).

#include "app/main_menu.h"
#include "tests/support/headless_fixture.h"

using namespace headless;

namespace {

class TitleAtRest : public HeadlessTest {};

TEST_F(TitleAtRest, ASecondOfFramesShowsAHandful) {
    struct Case {
        const char* name;
        int x, y;
    };
    for (const Case& c : {Case{"cursor on the background", 760, 300},
                          Case{"cursor resting on the play button", 412, 256}}) {
        MainMenu menu(settings, sounds);
        platform::queueInput(idle(60, c.x, c.y));
        runFrames(menu, 60);  // warm-up and the glow's fade
        const long shown = platform::framesShown(), frames = platform::frameCount();
        platform::queueInput(idle(60, c.x, c.y));
        runFrames(menu, 60);
        EXPECT_EQ(platform::frameCount() - frames, 60) << c.name;
        EXPECT_LE(platform::framesShown() - shown, 2) << c.name;
        // A frame asked for at rest would wake a window every tick to present nothing.
        EXPECT_EQ(platform::requestedFrameTick(), -1) << c.name;
    }
}

TEST_F(TitleAtRest, AMovedCursorIsShownAtOnce) {
    MainMenu menu(settings, sounds);
    platform::queueInput(idle(60, 760, 300));
    runFrames(menu, 60);
    const long shown = platform::framesShown();
    platform::queueInput(idle(1, 412, 256));
    runFrames(menu, 1);
    EXPECT_EQ(platform::framesShown() - shown, 1) << "the button begins to glow";
}

}  // namespace
