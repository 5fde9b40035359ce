#pragma once
// A GoogleTest fixture that starts the platform headless (dummy video and audio, software
// renderer, scripted input) for each test, with the run folder (data/, save/) as the working
// directory, and helpers to script the mouse. Header-only; any test program may include it.
//
//   class MyScene : public HeadlessTest {};
//   TEST_F(MyScene, Something) {
//       platform::queueInput(idle(10, 400, 300));        // ten frames of warm-up
//       platform::queueInput(click(412, 256));           // press one frame, release the next
//       closeAtFrame(40);                                 // ends scene and dialog loops
//       SomeScene scene;
//       runFrames(scene, 100);
//       EXPECT_EQ(platform::readPixel(10, 10).r, 0);      // the last presented picture
//   }
//
// HeadlessTempDirTest runs in a fresh empty folder instead (with `data` linked to the run
// folder's data/), for tests that write files such as option.dat or save/.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ui/game_loop.h"
#include "platform/platform.h"
#include "ui/interface_sounds.h"
#include "ui/settings.h"

namespace platform {
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "(" << c.r << "," << c.g << "," << c.b << ")";
}
}  // namespace platform

namespace headless {

// A colour within `tolerance` of `expected` in each channel: EXPECT_THAT(readPixel(x, y),
// IsColor(c, 2)).
MATCHER_P2(IsColor, expected, tolerance, "") {
    platform::Color e = expected;
    return std::abs(arg.r - e.r) <= tolerance && std::abs(arg.g - e.g) <= tolerance &&
           std::abs(arg.b - e.b) <= tolerance;
}

inline platform::InputFrame frame(int x, int y, int buttons = 0) {
    platform::InputFrame f;
    f.x = x;
    f.y = y;
    f.buttons = buttons;
    return f;
}

// `count` frames with the cursor at (x, y) and the given buttons held.
inline std::vector<platform::InputFrame> hold(int count, int x, int y, int buttons) {
    return std::vector<platform::InputFrame>(std::size_t(count > 0 ? count : 0),
                                             frame(x, y, buttons));
}

// `count` frames with the cursor resting at (x, y), buttons up.
inline std::vector<platform::InputFrame> idle(int count, int x, int y) {
    return hold(count, x, y, 0);
}

// A left click at (x, y): one frame pressed, then one frame released.
inline std::vector<platform::InputFrame> click(int x, int y, int buttons = platform::MouseLeft) {
    return {frame(x, y, buttons), frame(x, y, 0)};
}

// Typed text in one frame ('\n' Enter, '\x1b' Escape, '\b' Backspace).
inline std::vector<platform::InputFrame> type(const std::string& text, int x = 0, int y = 0) {
    platform::InputFrame f = frame(x, y);
    f.text = text;
    return {f};
}

inline std::vector<platform::InputFrame> operator+(std::vector<platform::InputFrame> a,
                                                   const std::vector<platform::InputFrame>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Runs up to `frames` frames of a scene as the scene host does (messages, update, draw unless it
// finished, present), without closing the window afterwards. Returns the frames run; stops early
// when the scene finishes or the window is closed.
inline int runFrames(GameLoop& scene, int frames) {
    int n = 0;
    while (n < frames && !scene.finished && platform::processMessages()) {
        ++n;
        scene.update();
        if (scene.finished) break;
        scene.draw();
        platform::present();
    }
    return n;
}

}  // namespace headless

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousDirectory_ = std::filesystem::current_path();
        std::filesystem::create_directories(workingDirectory());
        std::filesystem::current_path(workingDirectory());
        settings = Settings{};
        platform::Options options;
        options.headless = true;
        ASSERT_TRUE(platform::init(options));
        platform::seedRandom(1);
        sounds = loadInterfaceSounds();
    }

    void TearDown() override {
        platform::setFrameHook(nullptr);
        platform::clearInput();
        platform::shutdown();
        sounds = InterfaceSounds{};
        std::error_code ec;
        std::filesystem::current_path(previousDirectory_, ec);
    }

    virtual std::filesystem::path workingDirectory() { return KOLVARO_RUN_DIR; }

    // What the game hands its scenes: the settings (defaults) and the interface sounds of the
    // working directory's data/sound, loaded for each test.
    Settings settings;
    InterfaceSounds sounds;

    // Closes the window when `frame` pictures have been presented, which ends every loop.
    void closeAtFrame(long frame) {
        platform::setFrameHook([frame](long now) {
            if (now >= frame) platform::requestClose();
        });
    }

    // True when the run folder has the generated art (tests that check pictures skip without it).
    static bool haveArt() {
        return std::filesystem::exists(std::filesystem::path(KOLVARO_RUN_DIR) / "data/image");
    }

private:
    std::filesystem::path previousDirectory_;
};

class HeadlessTempDirTest : public HeadlessTest {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kolvaro-test-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        temp_ = name.data();
        std::error_code ec;
        std::filesystem::path data = std::filesystem::path(KOLVARO_RUN_DIR) / "data";
        if (std::filesystem::exists(data))
            std::filesystem::create_directory_symlink(data, temp_ / "data", ec);
        HeadlessTest::SetUp();
    }

    void TearDown() override {
        HeadlessTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(temp_, ec);
    }

    std::filesystem::path workingDirectory() override { return temp_; }
    const std::filesystem::path& tempDirectory() const { return temp_; }

    // Replaces the link to the run folder's data/ with an empty data/image and data/sound of this
    // test's own, for tests that supply their own pictures.
    void useOwnData() {
        std::error_code ec;
        std::filesystem::remove(temp_ / "data", ec);
        std::filesystem::create_directories(temp_ / "data/image");
        std::filesystem::create_directories(temp_ / "data/sound");
    }

private:
    std::filesystem::path temp_;
};
