// The scene loop and the per-frame mouse refresh.

#include "app/game_loop.h"
#include "tests/support/headless_fixture.h"
#include "ui/mouse_state.h"

using namespace headless;

namespace {

class SceneLoop : public HeadlessTest {};

// Counts its frames and ends itself in the update numbered `finishAt` (1-based).
class CountingScene : public GameLoop {
public:
    explicit CountingScene(int finishAt, GameLoop* successor = nullptr) : finishAt(finishAt), successor(successor) {}
    void update() override {
        if (++updates == finishAt) {
            next = successor;
            finished = true;
        }
    }
    void draw() override { ++draws; }
    int finishAt;
    GameLoop* successor;
    int updates = 0, draws = 0;
};

TEST_F(SceneLoop, FrameThatFinishesIsNeitherDrawnNorPresented) {
    struct Case {
        int finishAt;
        int draws;
    };
    for (Case c : {Case{1, 0}, Case{2, 1}, Case{5, 4}}) {
        CountingScene after(0);
        CountingScene scene(c.finishAt, &after);
        long before = platform::frameCount();
        EXPECT_EQ(runScene(&scene), &after);
        EXPECT_EQ(scene.updates, c.finishAt);
        EXPECT_EQ(scene.draws, c.draws);
        EXPECT_EQ(platform::frameCount() - before, c.draws);
    }
}

TEST_F(SceneLoop, ClosingTheWindowEndsTheLoop) {
    CountingScene scene(1000);
    closeAtFrame(3);
    EXPECT_EQ(runScene(&scene), nullptr);
    EXPECT_EQ(scene.draws, 3);
    // A closed window stops a new loop before its first update.
    CountingScene another(1000);
    runScene(&another);
    EXPECT_EQ(another.updates, 0);
}

// leftFrames seen in each frame for a scripted left button.
std::vector<int> leftFramesFor(const std::vector<platform::InputFrame>& input) {
    platform::queueInput(input);
    MouseState mouse;
    std::vector<int> seen;
    for (std::size_t i = 0; i < input.size(); ++i) {
        platform::processMessages();
        updateMouse(mouse);
        seen.push_back(mouse.leftFrames);
    }
    return seen;
}

TEST_F(SceneLoop, WarmUpIgnoresButtonsForTenFrames) {
    platform::InputFrame tap = frame(5, 5);
    tap.taps = platform::MouseLeft;
    struct Case {
        const char* name;
        std::vector<platform::InputFrame> input;
        std::vector<int> leftFrames;
    };
    const Case cases[] = {
        {"press in the warm-up is no click", idle(2, 0, 0) + click(5, 5) + idle(8, 5, 5),
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"held into the eleventh frame counts there", hold(12, 5, 5, platform::MouseLeft),
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}},
        {"after the warm-up a press counts from its first frame", idle(10, 0, 0) + hold(3, 5, 5, 1) + idle(1, 5, 5),
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0}},
        {"a quick tap between frames reads down once", idle(10, 0, 0) + std::vector{tap} + idle(1, 5, 5),
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(leftFramesFor(c.input), c.leftFrames) << c.name;
}

TEST_F(SceneLoop, MouseRecordTakesPositionWheelAndRightButton) {
    platform::InputFrame f = frame(123, 456, platform::MouseRight);
    f.wheel = 3;
    platform::queueInput(idle(10, 0, 0) + std::vector{f, frame(7, 8, platform::MouseRight)});
    MouseState mouse;
    for (int i = 0; i < 11; ++i) {
        platform::processMessages();
        updateMouse(mouse);
    }
    EXPECT_EQ(mouse.warmUp, 10);
    EXPECT_EQ(mouse.x, 123);
    EXPECT_EQ(mouse.y, 456);
    EXPECT_EQ(mouse.wheel, 3);
    EXPECT_EQ(mouse.rightFrames, 1);
    EXPECT_EQ(mouse.leftFrames, 0);
    platform::processMessages();
    updateMouse(mouse);
    EXPECT_EQ(mouse.wheel, 0);
    EXPECT_EQ(mouse.rightFrames, 2);
    EXPECT_EQ(mouse.x, 7);
}

}  // namespace
