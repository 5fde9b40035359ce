// The options scene: the volume slider's drag rules, the choices, what the back button stores,
// and what is drawn.

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/option_file.h"
#include "app/option_mode.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/test_files.h"

using namespace headless;
using platform::Color;

namespace {

class OptionScene : public HeadlessTempDirTest {
protected:
    void SetUp() override {
        HeadlessTempDirTest::SetUp();
        useOwnData();
        auto solid = [](const std::string& name, int w, int h, testfiles::Rgba c) {
            ASSERT_TRUE(testfiles::writeSolidPng("data/image/" + name, w, h, c));
        };
        solid("background.png", 800, 600, {255, 255, 255, 255});
        solid("background2.png", 800, 600, {0, 200, 0, 255});
        solid("background3.png", 800, 600, {0, 0, 200, 255});
        ASSERT_TRUE(testfiles::writeWav("data/sound/decide.wav"));
        sounds = loadInterfaceSounds();
    }
    // Frames past the warm-up, then the given input, one frame each.
    void drive(OptionMode& scene, const std::vector<platform::InputFrame>& input) {
        platform::queueInput(idle(10, 0, 0) + input);
        runFrames(scene, 10 + int(input.size()));
    }
    std::string fileBytes() {
        std::ifstream f("option.dat", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

TEST_F(OptionScene, VolumeSliderDragRules) {
    using platform::MouseLeft;
    struct Case {
        const char* name;
        std::vector<platform::InputFrame> input;
        int volume;
        bool dragging;
    };
    const Case cases[] = {
        {"a press just inside starts at 1", hold(1, 257, 200, MouseLeft), 1, true},
        {"dragged far right gives 255", hold(1, 257, 200, MouseLeft) + hold(1, 700, 200, MouseLeft),
         255, true},
        {"dragged far left gives 0", hold(1, 300, 200, MouseLeft) + hold(1, 100, 50, MouseLeft), 0,
         true},
        {"the release frame still counts", hold(1, 300, 200, MouseLeft) + idle(1, 320, 200), 64,
         false},
        {"the left edge line does not start", hold(2, 256, 200, MouseLeft), 128, false},
        {"the top edge line does not start", hold(2, 300, 150, MouseLeft), 128, false},
        {"the right edge line does not start", hold(2, 512, 200, MouseLeft), 128, false},
        {"the bottom edge line does not start", hold(2, 300, 230, MouseLeft), 128, false},
        {"the last column inside starts", hold(1, 511, 229, MouseLeft), 255, true},
        {"sliding in while held does not start",
         hold(1, 100, 200, MouseLeft) + hold(2, 300, 200, MouseLeft), 128, false},
        {"no press, no change", idle(3, 300, 200), 128, false},
    };
    for (const Case& c : cases) {
        settings.volume = 128;
        platform::setSoundVolume(sounds.decide, 128);
        OptionMode scene(settings, sounds);
        drive(scene, c.input);
        EXPECT_EQ(scene.volume, c.volume) << c.name;
        EXPECT_EQ(scene.dragging, c.dragging) << c.name;
        // The volume takes effect while dragging, before the back button.
        EXPECT_EQ(settings.volume, c.volume) << c.name;
        EXPECT_EQ(platform::soundVolume(sounds.decide), c.volume) << c.name;
        platform::clearInput();
    }
}

TEST_F(OptionScene, BackStoresTheChoicesAndReturnsToTheTitle) {
    std::filesystem::remove("option.dat");
    OptionMode scene(settings, sounds);
    drive(scene, click(488, 286) + click(713, 382) + hold(1, 400, 200, platform::MouseLeft) +
                     idle(1, 400, 200));
    EXPECT_EQ(scene.backgroundChoice, 3);
    EXPECT_EQ(scene.effectsOn, 0);
    EXPECT_EQ(settings.background, 1);  // not before the back button
    EXPECT_EQ(settings.effects, 1);
    EXPECT_FALSE(std::filesystem::exists("option.dat"));
    // Its own background changes at once.
    EXPECT_THAT(platform::readPixel(790, 590), IsColor(Color{0, 0, 200}, 0));

    platform::queueInput(click(664, 80));
    runFrames(scene, 1);
    ASSERT_TRUE(scene.finished);
    EXPECT_EQ(scene.request.route, Route::Title);
    EXPECT_EQ(settings.volume, 144);
    EXPECT_EQ(settings.background, 3);
    EXPECT_EQ(settings.effects, 0);
    EXPECT_EQ(fileBytes(), std::string("\x90\x00\x00\x00\x03\x00\x00\x00\x00", 9));
    EXPECT_EQ(scene.request.notice, "") << "nothing to say after a good save";
}

// Settings that cannot be stored still hold for this run, and the title the back button returns
// to says why in its description bar.
TEST_F(OptionScene, BackSaysWhenTheSettingsCannotBeStored) {
    std::filesystem::create_directory("option.dat");
    OptionMode scene(settings, sounds);
    drive(scene, click(488, 286) + click(664, 80));
    ASSERT_TRUE(scene.finished);
    EXPECT_EQ(scene.request.route, Route::Title);
    EXPECT_EQ(settings.background, 3);
    EXPECT_TRUE(scene.request.notice.starts_with("設定を保存できません: ")) << scene.request.notice;
    EXPECT_NE(scene.request.notice.find("option.dat"), std::string::npos) << scene.request.notice;
    EXPECT_TRUE(std::filesystem::is_directory("option.dat"));
}

TEST_F(OptionScene, VolumeLinesStandEveryEighthPixel) {
    struct Case {
        int volume;
        std::vector<int> blackAt;     // x of columns black at y = 229
        std::vector<int> notBlackAt;  // x of columns not black there
    };
    const Case cases[] = {
        {0, {}, {257}},
        {1, {}, {257}},
        {2, {255, 256, 257, 258}, {254, 259, 265}},
        {255, {257, 265, 505}, {253, 507, 513}},
    };
    for (const Case& c : cases) {
        settings.volume = c.volume;
        OptionMode scene(settings, sounds);
        runFrames(scene, 1);
        for (int x : c.blackAt)
            EXPECT_THAT(platform::readPixel(x, 229), IsColor(Color{0, 0, 0}, 0))
                << c.volume << " x=" << x;
        for (int x : c.notBlackAt)
            EXPECT_GT(platform::readPixel(x, 229).r, 100) << c.volume << " x=" << x;
    }
    // The last line of a full slider reaches up to y = 151.
    EXPECT_THAT(platform::readPixel(505, 151), IsColor(Color{0, 0, 0}, 0));
    EXPECT_GT(platform::readPixel(505, 149).r, 100);
}

// The chosen answer of each row is lit and framed (not dimmed as if it could not be chosen);
// the other answers of the row stay as the background.
TEST_F(OptionScene, ChosenAnswersAreLitAndFramed) {
    settings.background = 2;
    settings.effects = 0;
    settings.shapedMarks = true;
    OptionMode scene(settings, sounds);
    runFrames(scene, 1);
    struct Case {
        const char* name;
        int x, y;    // inside the chosen answer's button
        int otherX;  // inside the other (or another) answer of its row
        int frameX;  // a column of the chosen answer's frame, just outside it
    };
    const Case cases[] = {
        {"background 2", 400, 300, 300, 350},
        {"effects off", 700, 400, 500, 631},
        {"marks on", 500, 480, 700, 463},
        {"language Japanese", 545, 562, 713, 463},
    };
    const Color green{0, 200, 0};
    for (const Case& c : cases) {
        const Color chosen = platform::readPixel(c.x, c.y);
        EXPECT_GT(chosen.r, 120) << c.name << ": lit, " << chosen.r;
        EXPECT_GT(chosen.g, 200) << c.name;
        EXPECT_THAT(platform::readPixel(c.otherX, c.y), IsColor(green, 0)) << c.name;
        const Color frame = platform::readPixel(c.frameX, c.y);
        EXPECT_GT(frame.r, 200) << c.name << ": framed";
        EXPECT_LT(frame.b, 60) << c.name << ": framed";
    }
    // A setting outside 1..3 draws no background at all.
    settings.background = 9;
    OptionMode other(settings, sounds);
    runFrames(other, 1);
    EXPECT_THAT(platform::readPixel(790, 590), IsColor(Color{0, 0, 0}, 0));
}

// Every choice has its key: the arrows step the volume, 1 2 3 the background, E and M switch
// the effects and the marks, L the language, and Escape stores them all and returns to the title.
TEST_F(OptionScene, KeysChooseAndEscapeStores) {
    auto key = [](platform::KeySet keys) {
        platform::InputFrame f;
        f.keys = keys;
        return std::vector<platform::InputFrame>{f};
    };
    using platform::letterKey;
    struct Case {
        const char* name;
        std::vector<platform::KeySet> keys;
        int volume, background;
        std::uint8_t effects;
        bool marks;
        platform::Language language;
    };
    const auto ja = platform::Language::Japanese, en = platform::Language::English;
    // From volume 100, background 2, effects on, plain marks, Japanese.
    const Case cases[] = {
        {"1", {letterKey('1')}, 100, 1, 1, false, ja},
        {"2", {letterKey('3'), letterKey('2')}, 100, 2, 1, false, ja},
        {"3", {letterKey('3')}, 100, 3, 1, false, ja},
        {"E", {letterKey('e')}, 100, 2, 0, false, ja},
        {"E twice", {letterKey('e'), letterKey('e')}, 100, 2, 1, false, ja},
        {"M", {letterKey('m')}, 100, 2, 1, true, ja},
        {"M twice", {letterKey('m'), letterKey('m')}, 100, 2, 1, false, ja},
        {"L", {letterKey('l')}, 100, 2, 1, false, en},
        {"L twice", {letterKey('l'), letterKey('l')}, 100, 2, 1, false, ja},
        {"→", {platform::KeyRight}, 116, 2, 1, false, ja},
        {"← →  →",
         {platform::KeyLeft, platform::KeyRight, platform::KeyRight},
         116,
         2,
         1,
         false,
         ja},
        {"→ at the top", {platform::KeyRight}, 255, 2, 1, false, ja},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("option.dat");
        platform::setLanguage(platform::Language::Japanese);
        settings = Settings{};
        settings.volume = c.volume == 255 ? 250 : 100;
        settings.background = 2;
        OptionMode scene(settings, sounds);
        std::vector<platform::InputFrame> input;
        for (platform::KeySet k : c.keys) input = input + key(k);
        drive(scene, input);
        EXPECT_EQ(scene.volume, c.volume);
        EXPECT_EQ(scene.backgroundChoice, c.background);
        EXPECT_EQ(scene.effectsOn, c.effects);
        EXPECT_EQ(scene.shapedMarks, c.marks);
        EXPECT_EQ(platform::language(), c.language);
        EXPECT_EQ(settings.background, 2) << "not before going back";
        EXPECT_FALSE(std::filesystem::exists("option.dat")) << "not before going back";
        platform::queueInput(key(platform::KeyEscape));
        runFrames(scene, 1);
        ASSERT_TRUE(scene.finished);
        EXPECT_EQ(scene.request.route, Route::Title);
        Settings stored;
        ASSERT_EQ(readOptionFile("option.dat", stored), OptionRead::Read);
        EXPECT_EQ(stored.volume, c.volume);
        EXPECT_EQ(stored.background, c.background);
        EXPECT_EQ(stored.effects, c.effects);
        EXPECT_EQ(stored.shapedMarks, c.marks);
        // The language is stored once chosen; untouched, the system's keeps serving.
        bool chose = false;
        for (platform::KeySet k : c.keys) chose |= k == letterKey('l');
        EXPECT_EQ(stored.language,
                  chose ? std::optional<platform::Language>(c.language) : std::nullopt);
    }
    platform::setLanguage(platform::Language::Japanese);
}

// option.dat's background is taken without a range test; only the three buttons get a shade, and a
// value far out of range must not reach the arithmetic (2 + 2^27 once wrapped onto button 2).
TEST(OptionShade, OnlyTheThreeChoicesAreShaded) {
    struct Case {
        int choice;
        std::optional<int> left;
    };
    const Case cases[] = {
        {1, 256},
        {2, 352},
        {3, 448},
        {0, std::nullopt},
        {4, std::nullopt},
        {-1, std::nullopt},
        {2 + (1 << 27), std::nullopt},
        {INT_MAX, std::nullopt},
        {INT_MIN, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(backgroundShadeLeft(c.choice), c.left) << c.choice;
}

}  // namespace
