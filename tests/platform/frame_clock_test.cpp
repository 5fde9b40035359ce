// The frame clock with a window (SDL's dummy video driver, not headless): ticks follow the wall
// clock whatever the number of frames, and a window at rest sleeps instead of running frames
// until a frame it asked for is due. Only lower bounds of time are checked, so a busy machine
// cannot fail them.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;

class FrameClock : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::Options options;
        options.headless = false;
        ASSERT_TRUE(platform::init(options));
        ASSERT_FALSE(platform::isHeadless());
    }
    void TearDown() override { platform::shutdown(); }

    // One frame of a picture that never changes.
    static void restingFrame() {
        platform::processMessages();
        platform::clearScreen();
        platform::drawBox(0, 0, 10, 10, {255, 0, 0}, true);
        platform::present();
    }

    // Milliseconds a resting frame takes, with what its work asked for before it.
    static double restingFrameMs(int askWithin) {
        restingFrame();  // the first frame after a present is not held back
        if (askWithin >= 0) platform::requestFrame(askWithin);
        const auto start = Clock::now();
        restingFrame();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
};

TEST_F(FrameClock, TicksFollowTheWallClockNotTheFrames) {
    restingFrame();
    const long frames = platform::frameCount();
    const long before = platform::ticks();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_GE(platform::ticks() - before, 11) << "200 ms are twelve ticks at 60 to the second";
    EXPECT_EQ(platform::frameCount(), frames);
}

TEST_F(FrameClock, AWindowAtRestSleepsUntilTheFrameItAskedFor) {
    struct Case {
        const char* name;
        int askWithin;  // ticks; -1: nothing asked
        double atLeastMs;
    };
    for (const Case& c : {Case{"nothing asked: a quarter of a second", -1, 200},
                          Case{"a frame asked for within ten ticks", 10, 140}}) {
        EXPECT_GE(restingFrameMs(c.askWithin), c.atLeastMs) << c.name;
        EXPECT_EQ(platform::requestedFrameTick(), -1) << c.name << ": the ask is used up";
    }
}

}  // namespace
