#pragma once
// Small helpers for the formation scene tests: a headless platform, a throw-away working
// directory with the generated data/ beside an own save/ folder, and scripted mouse input.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui/game_loop.h"
#include "formations/core/board_file.h"
#include "platform/platform.h"
#include "ui/dialog.h"
#include "ui/interface_sounds.h"
#include "ui/settings.h"

namespace fs = std::filesystem;

// Scripted mouse and keyboard frames. Every click first rests 12 frames on its target, so a
// freshly opened scene or dialog is past its ten-frame warm-up when the press comes.
struct Script {
    std::vector<platform::InputFrame> frames;
    int x = 0, y = 0;

    static platform::InputFrame frame(int x, int y, int buttons, int wheel = 0,
                                      const std::string& text = {}) {
        platform::InputFrame f;
        f.x = x;
        f.y = y;
        f.buttons = buttons;
        f.wheel = wheel;
        f.text = text;
        return f;
    }
    Script& idle(int count) {
        for (int i = 0; i < count; ++i) frames.push_back(frame(x, y, 0));
        return *this;
    }
    Script& moveTo(int toX, int toY, int count = 12) {
        x = toX;
        y = toY;
        return idle(count);
    }
    Script& hold(int toX, int toY, int heldFrames, int buttons = platform::MouseLeft) {
        moveTo(toX, toY);
        for (int i = 0; i < heldFrames; ++i) frames.push_back(frame(x, y, buttons));
        return idle(2);
    }
    Script& click(int toX, int toY) { return hold(toX, toY, 2); }
    Script& doubleClick(int toX, int toY) {
        click(toX, toY);
        for (int i = 0; i < 2; ++i) frames.push_back(frame(x, y, platform::MouseLeft));
        return idle(2);
    }
    Script& rightClick(int toX, int toY) { return hold(toX, toY, 2, platform::MouseRight); }
    Script& wheel(int notches) {
        frames.push_back(frame(x, y, 0, notches));
        return idle(2);
    }
    // One frame with `keys` pressed where the cursor rests, then two at rest. Keys act at
    // once: no warm-up is waited out.
    Script& key(platform::KeySet keys) {
        platform::InputFrame f = frame(x, y, 0);
        f.keys = keys;
        frames.push_back(f);
        return idle(2);
    }
    Script& type(const std::string& text) {
        idle(12);
        frames.push_back(frame(x, y, 0, 0, text));
        return idle(2);
    }
};

// Drives a modal dialog as runDialog does, but only while the script lasts: the dialog's
// result, or 0 when the script ended first.
inline int driveDialog(Dialog& dialog, const Script& script) {
    platform::queueInput(script.frames);
    int result = 0;
    while (platform::pendingInput() > 0 && platform::processMessages()) {
        updateMouse(*dialog.mouse);
        result = dialog.process();
        if (result != 0) break;
        dialog.draw();
        platform::present();
    }
    return result;
}

// Button centres of the common dialogs.
constexpr int noticeOkX = 400, noticeOkY = 312;
constexpr int yesX = 400, yesY = 268, noX = 400, noY = 300;

// Headless platform and a fresh working directory for each test; the old one comes back after.
class FormationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::init({true}));
        oldDirectory = fs::current_path();
        char pattern[] = "/tmp/kolvaro-formations-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        workDirectory = pattern;
        fs::create_directory_symlink(fs::path(KOLVARO_RUN_DIR) / "data", workDirectory / "data");
        fs::create_directory(workDirectory / "save");
        fs::current_path(workDirectory);
        sounds = loadInterfaceSounds();
        // A dialog left waiting by a broken script would wait for ever: close the window once
        // the script has been dry for a while, so the test fails instead of hanging.
        platform::setFrameHook([this](long) {
            if (platform::pendingInput() > 0) {
                dryFrames = 0;
            } else if (++dryFrames > 300) {
                platform::requestClose();
            }
        });
    }
    void TearDown() override {
        platform::setFrameHook(nullptr);
        platform::clearInput();
        fs::current_path(oldDirectory);
        std::error_code error;
        fs::remove_all(workDirectory, error);
        platform::shutdown();
    }

    fs::path save() const { return workDirectory / "save"; }

    // Runs the scene frame by frame, as the scene loop does, while the script lasts.
    void run(GameLoop& scene, const Script& script) {
        platform::queueInput(script.frames);
        while (platform::pendingInput() > 0 && !scene.finished && platform::processMessages()) {
            scene.update();
            if (!scene.finished) {
                scene.draw();
                platform::present();
            }
        }
        EXPECT_FALSE(platform::windowClosed()) << "the script ran dry inside a dialog";
    }

    fs::path oldDirectory, workDirectory;
    // What the game hands its scenes: default settings and the run folder's interface sounds.
    Settings settings;
    InterfaceSounds sounds;
    int dryFrames = 0;
};

inline std::vector<char> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const fs::path& path, const std::vector<ActionCode>& codes) {
    CodeWriter writer;
    for (ActionCode code : codes) writer.write(code);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(writer.bytes().data()),
               static_cast<std::streamsize>(writer.bytes().size()));
}

inline std::vector<ActionCode> fileCodes(const fs::path& path) {
    const std::vector<char> bytes = fileBytes(path);
    CodeReader reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    std::vector<ActionCode> codes;
    for (ActionCode code; reader.next(code);) codes.push_back(code);
    return codes;
}
