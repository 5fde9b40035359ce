#pragma once
// Scene-test support for the match: a headless platform in a scratch working directory whose
// piece sheet has one known colour per cell (so a pixel names the sprite drawn there), small
// formations written as .board files, and a driver that runs MainGame frame by frame with
// scripted mouse input, as the scene loop would.

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/main_game.h"
#include "platform/platform.h"
#include "tests/support/headless_fixture.h"

namespace matchtest {

// The colour of cell i of the test piece sheet; its opaque part covers x, y 16..47 of the cell.
platform::Color spriteColour(int index);
// The colour of the test effect images (a 32x32 square each), drawn additively.
platform::Color effectColour();

// Scratch working directory with data/image filled with the test pictures and data/sound with
// three short silent sounds (so the platform counts their plays).
const std::filesystem::path& workDir();

// A headless platform per test, working in workDir(). Inside a scene frame, a dialog that keeps
// waiting for input the test never queued closes the window instead of hanging the run.
struct Formation;

class MatchSceneTest : public HeadlessTest {
protected:
    void SetUp() override;
    // A match at one PC set up from the formation, with this test's settings and sounds.
    std::unique_ptr<MainGame> startMatch(const Formation& formation, const std::string& name);
    std::filesystem::path workingDirectory() override { return workDir(); }
};

// A formation: pieces and both hands' counts (all 0 unless set), written as a .board file.
struct Formation {
    std::array<int, 16> first{};
    std::array<int, 16> second{};
    BoardCells cells{};

    Formation& put(int x, int y, int kind, int side);
    Formation& hand(int side, int entry, int count);
    // Writes the file into the scratch directory and returns its path.
    std::string write(const std::string& name) const;
};

// Screen centre of board cell (x, y) in a view that is turned or not.
inline int centreX(int x, bool flipped = false) {
    return 144 + 64 * (flipped ? 8 - x : x);
}
inline int centreY(int y, bool flipped = false) {
    return 44 + 64 * (flipped ? 8 - y : y);
}

// Runs a scene frame by frame. Each frame takes one scripted input frame; dialogs opened
// inside the frame take the frames queued after it (see answer()).
class SceneDriver {
public:
    explicit SceneDriver(std::unique_ptr<MainGame> game);
    ~SceneDriver();

    MainGame& game() { return *scene; }
    MatchBoard& board() { return scene->board; }

    // One scene frame with the given input: messages, update, draw, present. Returns how many
    // extra pictures were presented inside it (the frames of modal dialogs it ran).
    int frame(int x, int y, int buttons = 0, int wheel = 0, platform::KeySet keys = 0);
    // One frame in which `keys` (platform::Key bits) were pressed, the mouse resting at (x, y)
    // as it was, so that the keyboard keeps the lead. Returns the dialog frames run inside it.
    int press(platform::KeySet keys, int x = 400, int y = 598);
    // Queues a key press as the answer to a dialog that the next frame will open.
    static void answerByKey(platform::KeySet keys);
    // Idle frames with the cursor at (x, y), buttons up.
    void idle(int frames, int x = 400, int y = 598);
    // The ten-frame warm-up of the scene's mouse.
    void warmUp() { idle(10); }
    // A left click at (x, y): a press frame, then a release frame. Returns the dialog frames
    // run during the press frame.
    int click(int x, int y);
    int rightClick(int x, int y);
    // Queues the answer to a dialog that the next frame will open: ten warm-up frames at the
    // button, then a press on it.
    static void answer(int buttonX, int buttonY);

    // Called at the start of every frame of a modal dialog run inside a scene frame, while the
    // picture of the dialog's previous frame can be read. Cleared with the driver.
    void onDialogFrame(std::function<void()> callback);
    // Input frames queued for dialogs that no dialog took.
    static std::size_t unusedAnswers() { return platform::pendingInput(); }

    // Pixel of the last presented picture.
    static platform::Color pixel(int x, int y) { return platform::readPixel(x, y); }

private:
    std::unique_ptr<MainGame> scene;
};

// Starts a match at one PC from a formation.
std::unique_ptr<MainGame> startMatch(const Settings& settings, const InterfaceSounds& sounds,
                                     const Formation& formation, const std::string& name);

// True when every channel of `actual` is within `tolerance` of `expected`.
bool near(platform::Color actual, platform::Color expected, int tolerance = 4);
std::string describe(platform::Color c);

}  // namespace matchtest
