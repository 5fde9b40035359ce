// The settings scene: volume slider, background choice, effects on/off, language.

#include "app/option_mode.h"

#include <algorithm>
#include <vector>

#include "app/option_file.h"
#include "platform/platform.h"

namespace {

// The slider's area, exclusive on every side, and its origin.
constexpr int kSliderLeft = 256, kSliderRight = 512, kSliderTop = 150, kSliderBottom = 230;

}  // namespace

std::optional<int> backgroundShadeLeft(int choice) {
    // Checked before any arithmetic: a value far out of range would overflow the position.
    if (choice < 1 || choice > 3) return std::nullopt;
    return 160 + 96 * choice;
}

OptionMode::OptionMode(Settings& settings_, const InterfaceSounds& sounds_)
    : settings(settings_), sounds(sounds_) {
    mouse = std::make_unique<MouseState>();
    mouse->sounds = &sounds;
    loadPictures();
    volume = settings.volume;
    backgroundChoice = settings.background;
    effectsOn = settings.effects;
}

void OptionMode::loadPictures() {
    images.clear();
    std::vector<int> menuCells = images.loadCells("data/image/mainmenu.png", 1, 3, 224, 112);
    title = menuCells[2];
    backgroundImages = {images.load("data/image/background.png"),
                        images.load("data/image/background2.png"),
                        images.load("data/image/background3.png")};
    volumeLabel = images.load("data/image/option_soundvolume.png");
    backgroundLabel = images.load("data/image/option_background.png");
    effectLabel = images.load("data/image/option_effect.png");
    languageLabel = images.load("data/image/option_language.png");

    MouseState* m = mouse.get();
    auto make = [this, m](int x, int y, int w, int h, const char* path) {
        return std::make_unique<Button>(makePictureButton(m, x, y, w, h, images.load(path)));
    };
    background1Button = make(256, 246, 80, 80, "data/image/option_1.png");
    background2Button = make(352, 246, 80, 80, "data/image/option_2.png");
    background3Button = make(448, 246, 80, 80, "data/image/option_3.png");
    effectOnButton = make(465, 342, 160, 80, "data/image/option_on.png");
    effectOffButton = make(633, 342, 160, 80, "data/image/option_off.png");
    backButton = make(280, 438, 240, 80, "data/image/back.png");
    japaneseButton = make(465, 530, 160, 64, "data/image/option_japanese.png");
    englishButton = make(633, 530, 160, 64, "data/image/option_english.png");
}

void OptionMode::chooseLanguage(platform::Language language) {
    settings.language = language;
    if (platform::language() == language) return;
    platform::setLanguage(language);
    loadPictures();
}

OptionMode::~OptionMode() = default;

void OptionMode::update() {
    updateMouse(*mouse);
    for (Button* b : {background1Button.get(), background2Button.get(), background3Button.get(),
                      effectOnButton.get(), effectOffButton.get(), japaneseButton.get(),
                      englishButton.get(), backButton.get()})
        updateButton(*b);

    if (kSliderLeft < mouse->x && mouse->x < kSliderRight && kSliderTop < mouse->y &&
        mouse->y < kSliderBottom && mouse->leftFrames == 1)
        dragging = true;
    if (dragging) {
        // Once held, the slider follows the cursor anywhere; the release frame still counts.
        volume = std::clamp(mouse->x - kSliderLeft, 0, 255);
        if (mouse->leftFrames == 0) dragging = false;
        sounds.setVolume(volume);
        settings.volume = volume;
    }

    if (background1Button->clicked) backgroundChoice = 1;
    if (background2Button->clicked) backgroundChoice = 2;
    if (background3Button->clicked) backgroundChoice = 3;
    if (effectOnButton->clicked) effectsOn = 1;
    if (effectOffButton->clicked) effectsOn = 0;
    if (japaneseButton->clicked) chooseLanguage(platform::Language::Japanese);
    if (englishButton->clicked) chooseLanguage(platform::Language::English);
    if (backButton->clicked) {
        settings.volume = volume;
        settings.background = backgroundChoice;
        settings.effects = effectsOn;
        // A file that cannot be written leaves the settings in effect for this run only, and the
        // title says so.
        RouteRequest title{Route::Title};
        std::string error;
        if (!saveSettings(settings, &error)) title.notice = settingsFailureNotice(error);
        goTo(std::move(title));
    }
}

void OptionMode::draw() {
    platform::clearScreen();
    if (backgroundChoice >= 1 && backgroundChoice <= 3)
        platform::drawImage(0, 0, backgroundImages[std::size_t(backgroundChoice - 1)], false);
    platform::setDrawBright(0, 0, 0);
    platform::drawImage(16, 16, title, true);
    platform::setDrawBright(255, 255, 255);

    platform::drawImage(64, 150, volumeLabel, true);
    platform::setBlend(platform::Blend::Alpha, 64);
    platform::drawTriangle(240, 232, 514, 146, 514, 232, {0, 0, 0});
    platform::setBlend(platform::Blend::None);
    for (int i = 1; i < volume; i += 8) {
        int t = static_cast<int>((255 - i) * 80 / 255.0);
        platform::drawLine(kSliderLeft + i, kSliderTop + t, kSliderLeft + i, kSliderBottom,
                           {0, 0, 0}, 4);
    }

    platform::drawImage(64, 246, backgroundLabel, true);
    if (std::optional<int> left = backgroundShadeLeft(backgroundChoice)) {
        platform::setBlend(platform::Blend::Alpha, 64);
        platform::drawBox(*left, 246, *left + 80, 326, {0, 0, 0}, true);
        platform::setBlend(platform::Blend::None);
    }
    for (Button* b : {background1Button.get(), background2Button.get(), background3Button.get()})
        drawButton(*b);

    platform::drawImage(64, 342, effectLabel, true);
    platform::setBlend(platform::Blend::Alpha, 64);
    if (effectsOn)
        platform::drawBox(465, 342, 625, 422, {0, 0, 0}, true);
    else
        platform::drawBox(633, 342, 793, 422, {0, 0, 0}, true);
    platform::setBlend(platform::Blend::None);

    platform::drawImage(64, 522, languageLabel, true);
    const int chosenLeft = platform::language() == platform::Language::Japanese ? 465 : 633;
    platform::setBlend(platform::Blend::Alpha, 64);
    platform::drawBox(chosenLeft, 530, chosenLeft + 160, 594, {0, 0, 0}, true);
    platform::setBlend(platform::Blend::None);
    for (Button* b : {effectOnButton.get(), effectOffButton.get(), japaneseButton.get(),
                      englishButton.get(), backButton.get()})
        drawButton(*b);
}
