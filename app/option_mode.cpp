// The settings scene: volume slider, background choice, effects on/off, language.

#include "app/option_mode.h"

#include <algorithm>
#include <vector>

#include "app/option_file.h"
#include "platform/platform.h"

namespace {

// The slider's area, exclusive on every side, and its origin.
constexpr int kSliderLeft = 256, kSliderRight = 512, kSliderTop = 150, kSliderBottom = 230;

// The chosen answer of a row: a light plate behind its button and a frame around it, so the
// choice reads as picked rather than as switched off.
void drawChosen(int left, int top, int width, int height) {
    // The plate is drawn at alpha 150 of 255 so the button picture drawn over it later still shows
    // through; the blend is reset at once so the frame below is drawn opaque.
    platform::setBlend(platform::Blend::Alpha, 150);
    platform::drawBox(left, top, left + width, top + height, {255, 250, 225}, true);
    platform::setBlend(platform::Blend::None);
    // Three one-pixel outlines, each one pixel further in, make a frame three pixels thick that
    // runs from three pixels outside the button up to its edge: for the button at left 256 they
    // sit at 253, 254 and 255.
    for (int i = 0; i < 3; ++i)
        platform::drawBox(left - 3 + i, top - 3 + i, left + width + 3 - i, top + height + 3 - i,
                          {230, 150, 20}, false);
}

}  // namespace

std::optional<int> backgroundShadeLeft(int choice) {
    // Checked before any arithmetic: a value far out of range would overflow the position.
    if (choice < 1 || choice > 3) return std::nullopt;
    // The step of 96 is the spacing of the background buttons made in loadPictures: each is 80
    // wide, with a 16-pixel gap before the next.
    return 160 + 96 * choice;
}

OptionMode::OptionMode(Settings& settings_, const InterfaceSounds& sounds_)
    : settings(settings_), sounds(sounds_) {
    // The mouse must exist before loadPictures runs, because every button made there holds a
    // pointer to it.
    mouse = std::make_unique<MouseState>();
    mouse->sounds = &sounds;
    loadPictures();
    // The rows edit these copies, and settings receive them only at the back button. The volume is
    // the exception: update writes it through each time it changes.
    volume = settings.volume;
    backgroundChoice = settings.background;
    effectsOn = settings.effects;
    shapedMarks = settings.shapedMarks;
}

void OptionMode::loadPictures() {
    // loadPictures runs again on each change of language, so clearing first drops the pictures of
    // the earlier call instead of adding a second set.
    images.clear();
    // Of the three cells cut from the menu sheet, the third (index 2) is this scene's heading.
    std::vector<int> menuCells = images.loadCells("data/image/mainmenu.png", 1, 3, 224, 112);
    title = menuCells[2];
    // The order matters: background choice n is drawn from backgroundImages[n - 1] in draw().
    backgroundImages = {images.load("data/image/background.png"),
                        images.load("data/image/background2.png"),
                        images.load("data/image/background3.png")};
    volumeLabel = images.load("data/image/option_soundvolume.png");
    backgroundLabel = images.load("data/image/option_background.png");
    effectLabel = images.load("data/image/option_effect.png");
    languageLabel = images.load("data/image/option_language.png");
    marksLabel = images.load("data/image/option_marks.png");

    MouseState* m = mouse.get();
    // Every button made here is replaced on the next reload. Because the mouse member is declared
    // before the buttons, the buttons are destroyed first, and none outlives the mouse it points
    // to.
    auto make = [this, m](int x, int y, int w, int h, const char* path) {
        return std::make_unique<Button>(makePictureButton(m, x, y, w, h, images.load(path)));
    };
    background1Button = make(256, 246, 80, 80, "data/image/option_1.png");
    background2Button = make(352, 246, 80, 80, "data/image/option_2.png");
    background3Button = make(448, 246, 80, 80, "data/image/option_3.png");
    effectOnButton = make(465, 342, 160, 80, "data/image/option_on.png");
    effectOffButton = make(633, 342, 160, 80, "data/image/option_off.png");
    marksOnButton = make(465, 438, 160, 80, "data/image/option_on.png");
    marksOffButton = make(633, 438, 160, 80, "data/image/option_off.png");
    backButton = make(544, 40, 240, 80, "data/image/back.png");
    setKey(*backButton, platform::KeyEscape, "Esc");
    setKey(*background1Button, platform::letterKey('1'), "1");
    setKey(*background2Button, platform::letterKey('2'), "2");
    setKey(*background3Button, platform::letterKey('3'), "3");
    // One key switches each pair, read in update().
    for (Button* b : {effectOnButton.get(), effectOffButton.get()}) setKey(*b, 0, "E");
    for (Button* b : {marksOnButton.get(), marksOffButton.get()}) setKey(*b, 0, "M");
    japaneseButton = make(465, 530, 160, 64, "data/image/option_japanese.png");
    englishButton = make(633, 530, 160, 64, "data/image/option_english.png");
    // As with E and M, the L key is only shown as a label here. update() turns an L press into the
    // language other than the current one.
    for (Button* b : {japaneseButton.get(), englishButton.get()}) setKey(*b, 0, "L");
}

void OptionMode::chooseLanguage(platform::Language language) {
    settings.language = language;
    // The pictures depend on the language, so only a real change reloads them. Clicking the
    // language already in effect just records it.
    if (platform::language() == language) return;
    platform::setLanguage(language);
    loadPictures();
}

OptionMode::~OptionMode() = default;

void OptionMode::update() {
    // The mouse is read before the buttons are updated, so every button sees this frame's position
    // and presses.
    updateMouse(*mouse);
    for (Button* b :
         {background1Button.get(), background2Button.get(), background3Button.get(),
          effectOnButton.get(), effectOffButton.get(), marksOnButton.get(), marksOffButton.get(),
          japaneseButton.get(), englishButton.get(), backButton.get()})
        updateButton(*b);

    // A drag starts only on the first frame of a press (leftFrames == 1) that is strictly inside
    // the slider's area. A press that begins elsewhere and then moves in does not move the slider.
    if (kSliderLeft < mouse->x && mouse->x < kSliderRight && kSliderTop < mouse->y &&
        mouse->y < kSliderBottom && mouse->leftFrames == 1)
        dragging = true;
    if (dragging) {
        // Once held, the slider follows the cursor anywhere; the release frame still counts.
        volume = std::clamp(mouse->x - kSliderLeft, 0, 255);
        if (mouse->leftFrames == 0) dragging = false;
        // The sounds take the new volume at once. settings.volume is written here as well, unlike
        // the other rows, which reach settings only at the back button.
        sounds.setVolume(volume);
        settings.volume = volume;
    }

    // Clicks change only the scene's copies. If two buttons of a row click in the same frame, the
    // later test below wins.
    if (background1Button->clicked) backgroundChoice = 1;
    if (background2Button->clicked) backgroundChoice = 2;
    if (background3Button->clicked) backgroundChoice = 3;
    if (effectOnButton->clicked) effectsOn = 1;
    if (effectOffButton->clicked) effectsOn = 0;
    if (marksOnButton->clicked) shapedMarks = true;
    if (marksOffButton->clicked) shapedMarks = false;
    const platform::KeySet keys = platform::keysPressed();
    if (keys & (platform::KeyLeft | platform::KeyRight)) {
        // The arrows step the volume as the slider would set it.
        volume = std::clamp(volume + ((keys & platform::KeyRight) ? 16 : -16), 0, 255);
        sounds.setVolume(volume);
        settings.volume = volume;
    }
    // The keyed toggles run after the clicks, so an E pressed in the same frame as an On or Off
    // click flips the value the click just set.
    if (keys & platform::letterKey('e')) effectsOn = effectsOn ? 0 : 1;
    if (keys & platform::letterKey('m')) shapedMarks = !shapedMarks;
    // The language is read once, before either branch, so L toggles from the language the frame
    // started with. With a click and L in the same frame, only the first true branch runs.
    const bool japanese = platform::language() == platform::Language::Japanese;
    if (japaneseButton->clicked || ((keys & platform::letterKey('l')) && !japanese))
        chooseLanguage(platform::Language::Japanese);
    else if (englishButton->clicked || ((keys & platform::letterKey('l')) && japanese))
        chooseLanguage(platform::Language::English);
    if (backButton->clicked) {
        // All the copies are written back before saveSettings, so the file gets this scene's
        // choices.
        settings.volume = volume;
        settings.background = backgroundChoice;
        settings.effects = effectsOn;
        settings.shapedMarks = shapedMarks;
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
    // The range test stops a value read from option.dat outside 1..3 from indexing past the array.
    // Such a value simply leaves the cleared screen as the backdrop.
    if (backgroundChoice >= 1 && backgroundChoice <= 3)
        platform::drawImage(0, 0, backgroundImages[std::size_t(backgroundChoice - 1)], false);
    // The heading is drawn darkened to black. Brightness is then set back so the pictures drawn
    // after it keep their own colours.
    platform::setDrawBright(0, 0, 0);
    platform::drawImage(16, 16, title, true);
    platform::setDrawBright(255, 255, 255);

    platform::drawImage(64, 150, volumeLabel, true);
    platform::setBlend(platform::Blend::Alpha, 64);
    // The translucent wedge rises from the slider's lower left to its full height at the right. It
    // reaches a few pixels past the slider's exclusive area on each side.
    platform::drawTriangle(240, 232, 514, 146, 514, 232, {0, 0, 0});
    platform::setBlend(platform::Blend::None);
    // One bar is drawn every 8 steps below the current volume, and each bar's top follows the
    // wedge. Worked: at i = 1, t = 254 * 80 / 255 truncates to 79, a one-pixel stub; at i = 249, t
    // is 1. A volume of 0 or 1 draws no bar.
    for (int i = 1; i < volume; i += 8) {
        int t = static_cast<int>((255 - i) * 80 / 255.0);
        platform::drawLine(kSliderLeft + i, kSliderTop + t, kSliderLeft + i, kSliderBottom,
                           {0, 0, 0}, 4);
    }

    platform::drawImage(64, 246, backgroundLabel, true);
    if (std::optional<int> left = backgroundShadeLeft(backgroundChoice))
        drawChosen(*left, 246, 80, 80);
    for (Button* b : {background1Button.get(), background2Button.get(), background3Button.get()})
        drawButton(*b);

    platform::drawImage(64, 342, effectLabel, true);
    // Effects, marks and language each have two answers, so the frame goes on either the left
    // button (465) or the right one (633).
    drawChosen(effectsOn ? 465 : 633, 342, 160, 80);
    platform::drawImage(64, 438, marksLabel, true);
    drawChosen(shapedMarks ? 465 : 633, 438, 160, 80);
    platform::drawImage(64, 522, languageLabel, true);
    // This row shows the language in effect now, read from the platform, because chooseLanguage
    // applies a choice at once.
    drawChosen(platform::language() == platform::Language::Japanese ? 465 : 633, 530, 160, 64);
    for (Button* b :
         {effectOnButton.get(), effectOffButton.get(), marksOnButton.get(), marksOffButton.get(),
          japaneseButton.get(), englishButton.get(), backButton.get()})
        drawButton(*b);
}
