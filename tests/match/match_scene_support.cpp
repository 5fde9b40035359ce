/*
 * Builds the shared scratch folder of generated images, silent sounds and board files that match
 * scenes load, and drives a MainGame scene without a window, one frame of scripted input at a
 * time. SceneDriver::frame queues its own input followed by any answers queued earlier with answer
 * or answerByKey, so those answers must be queued before the frame that opens a dialog. frame then
 * runs one update and draw of the scene. The frame hook shares four variables with the driver and
 * watches the frames that modal dialogs run inside update. MatchSceneTest::SetUp resets that
 * shared state and installs the hook for each test.
 */
#include "match_scene_support.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "formations/core/board_file.h"

namespace matchtest {

namespace fs = std::filesystem;

// Each of the 48 sheet cells gets its own colour, and every component stays within 0..255; index
// 47 gives (208, 201, 42).
platform::Color spriteColour(int index) {
    return {20 + 4 * index, 60 + 3 * index, 230 - 4 * index};
}

platform::Color effectColour() {
    return {120, 90, 60};
}

namespace {

// Writes an RGBA picture with libpng's simplified writer.
void writePng(const fs::path& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // The simplified libpng writer needs a zeroed png_image with its version set. A row stride of
    // 0 means tightly packed rows. A failed ASSERT here returns only from this function.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) << path;
}

// A tenth of a second of silence, 16-bit mono PCM: enough for the platform to count its plays.
void writeSilentWav(const fs::path& path) {
    // 8000 samples a second for a tenth of a second is 800 samples, or 1600 data bytes at two
    // bytes each.
    const std::uint32_t rate = 8000, samples = 800, dataBytes = samples * 2;
    std::vector<std::uint8_t> bytes;
    auto text = [&](const char* s) { bytes.insert(bytes.end(), s, s + 4); };
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF");
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the fmt chunk
    // and 8 for the data header, so 36 + 1600 = 1636.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Byte rate is the sample rate times 2 bytes per mono sample. The next two fields are the
    // block align of 2 and 16 bits per sample.
    u32(rate * 2);
    u16(2);
    u16(16);
    text("data");
    u32(dataBytes);
    bytes.resize(bytes.size() + dataBytes, 0);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void writeTestImages(const fs::path& dir) {
    fs::create_directories(dir / "data/image");
    // The piece sheet: 8x6 cells of 64x64, each with a coloured 32x32 square in its middle and
    // transparent elsewhere, so highlight boxes stay visible around a piece.
    const int width = 512, height = 384;
    // 512x384 holds 8 columns and 6 rows of 64x64 cells. Cell 9, for example, starts at left 64
    // and top 64.
    std::vector<std::uint8_t> sheet(width * height * 4, 0);
    for (int cell = 0; cell < 48; ++cell) {
        const platform::Color c = spriteColour(cell);
        const int left = (cell % 8) * 64, top = (cell / 8) * 64;
        for (int y = 16; y < 48; ++y) {
            for (int x = 16; x < 48; ++x) {
                std::uint8_t* p = &sheet[((top + y) * width + left + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
            }
        }
    }
    writePng(dir / "data/image/koma.png", width, height, sheet);
    // A solid square in the effect colour, used for both effect images.
    std::vector<std::uint8_t> square(32 * 32 * 4);
    for (int i = 0; i < 32 * 32; ++i) {
        square[i * 4 + 0] = effectColour().r;
        square[i * 4 + 1] = effectColour().g;
        square[i * 4 + 2] = effectColour().b;
        square[i * 4 + 3] = 255;
    }
    writePng(dir / "data/image/effect01.png", 32, 32, square);
    writePng(dir / "data/image/effect02.png", 32, 32, square);
}

// Set only while frame() runs the scene's update and draw, so the hook skips the driver's own
// processMessages call.
bool insideSceneFrame = false;
// Counts consecutive dialog frames with no queued input. frame() resets it to zero.
int dryDialogFrames = 0;
std::vector<platform::InputFrame> pendingAnswers;
std::function<void()> dialogFrameCallback;

// Runs before every processMessages(). Inside a scene frame it is a modal dialog's frame: the
// test's callback may look at the picture, and a dialog that keeps waiting for input the test
// never queued closes the window rather than hanging the run.
void frameHook(long) {
    if (!insideSceneFrame) return;
    if (dialogFrameCallback) dialogFrameCallback();
    if (platform::pendingInput() > 0) {
        dryDialogFrames = 0;
    } else if (++dryDialogFrames > 30) {
        ADD_FAILURE() << "a dialog waited for input the test never gave";
        platform::requestClose();
    }
}

}  // namespace

namespace {
// Made on first use, removed when the test program ends.
struct ScratchDir {
    // Named by process id, so test programs running at the same time use separate folders.
    fs::path path = fs::temp_directory_path() / ("kolvaro-match-test-" + std::to_string(getpid()));
    ScratchDir() {
        fs::create_directories(path);
        writeTestImages(path);
        fs::create_directories(path / "data/sound");
        for (const char* name : {"mouseover.wav", "change.wav", "decide.wav"}) {
            writeSilentWav(path / "data/sound" / name);
        }
    }
    ~ScratchDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};
}  // namespace

const fs::path& workDir() {
    // A function-local static is built on the first call and destroyed when the program ends,
    // which removes the folder.
    static const ScratchDir dir;
    return dir.path;
}

void MatchSceneTest::SetUp() {
    HeadlessTest::SetUp();
    // These resets stop a callback or queued answers from an earlier test from reaching this one's
    // dialogs.
    insideSceneFrame = false;
    dialogFrameCallback = nullptr;
    pendingAnswers.clear();
    platform::setFrameHook(frameHook);
}

Formation& Formation::put(int x, int y, int kind, int side) {
    // Cells are stored column by column, nine to a column; put(2, 3, ...) writes cells[21]. An
    // unknown kind leaves the cell empty.
    cells[x * 9 + y] = isKnownKind(kind) ? piece_byte::make(kind, side) : 0;
    return *this;
}

Formation& Formation::hand(int side, int entry, int count) {
    (side ? first : second)[entry] = count;
    return *this;
}

std::string Formation::write(const std::string& name) const {
    const fs::path path = workDir() / (name + ".board");
    platform::WriteFailure failure;
    // A failed write is reported as a test failure, but the path is still returned.
    EXPECT_TRUE(writeBoardFile(path, first, second, cells, &failure)) << failure.english();
    return path.string();
}

std::unique_ptr<MainGame> startMatch(const Settings& settings, const InterfaceSounds& sounds,
                                     const Formation& formation, const std::string& name) {
    return std::make_unique<MainGame>(settings, sounds, -1, formation.write(name), -1);
}

std::unique_ptr<MainGame> MatchSceneTest::startMatch(const Formation& formation,
                                                     const std::string& name) {
    return matchtest::startMatch(settings, sounds, formation, name);
}

SceneDriver::SceneDriver(std::unique_ptr<MainGame> game) : scene(std::move(game)) {
    // Clears input left over from earlier tests so the scene starts with none.
    platform::clearInput();
}

SceneDriver::~SceneDriver() {
    platform::clearInput();
    // Clears the callback so later dialog frames cannot call a capture from this driver's test.
    dialogFrameCallback = nullptr;
}

void SceneDriver::onDialogFrame(std::function<void()> callback) {
    dialogFrameCallback = std::move(callback);
}

int SceneDriver::frame(int x, int y, int buttons, int wheel, platform::KeySet keys) {
    platform::InputFrame input;
    input.x = x;
    input.y = y;
    input.buttons = buttons;
    input.wheel = wheel;
    input.keys = keys;
    // This frame first, then the answers queued for the dialogs it may open.
    platform::clearInput();
    std::vector<platform::InputFrame> script{input};
    script.insert(script.end(), pendingAnswers.begin(), pendingAnswers.end());
    pendingAnswers.clear();
    platform::queueInput(script);
    const long before = platform::frameCount();
    platform::processMessages();
    // Dialogs run by update call processMessages again; with the flag set, the hook counts those
    // calls as dialog frames.
    insideSceneFrame = true;
    dryDialogFrames = 0;
    scene->update();
    if (!scene->finished) scene->draw();
    insideSceneFrame = false;
    if (!scene->finished) platform::present();
    // The count difference is the number of frames processed during the call. While the scene is
    // still running, one is taken off for its own frame, so the result counts the extra frames
    // that dialogs ran.
    return static_cast<int>(platform::frameCount() - before) - (scene->finished ? 0 : 1);
}

int SceneDriver::press(platform::KeySet keys, int x, int y) {
    return frame(x, y, 0, 0, keys);
}

void SceneDriver::answerByKey(platform::KeySet keys) {
    platform::InputFrame input;
    input.x = 400;
    input.y = 598;
    input.keys = keys;
    pendingAnswers.push_back(input);
}

void SceneDriver::idle(int frames, int x, int y) {
    for (int i = 0; i < frames; ++i) frame(x, y);
}

int SceneDriver::click(int x, int y) {
    // A press frame followed by a release frame. The result is the press frame's dialog frame
    // count.
    const int dialogFrames = frame(x, y, platform::MouseLeft);
    frame(x, y);
    return dialogFrames;
}

int SceneDriver::rightClick(int x, int y) {
    const int dialogFrames = frame(x, y, platform::MouseRight);
    frame(x, y);
    return dialogFrames;
}

void SceneDriver::answer(int buttonX, int buttonY) {
    // Ten frames resting on the button, then one frame clicking it. All of them are fed after the
    // next frame's own input.
    for (int i = 0; i < 10; ++i) pendingAnswers.push_back(headless::frame(buttonX, buttonY));
    pendingAnswers.push_back(headless::frame(buttonX, buttonY, platform::MouseLeft));
}

bool near(platform::Color a, platform::Color e, int tolerance) {
    // Each channel is checked on its own: (103, 98, 100) is near (100, 100, 100) with a tolerance
    // of 3, and not near it with 2.
    return std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
           std::abs(a.b - e.b) <= tolerance;
}

std::string describe(platform::Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

}  // namespace matchtest
