#pragma once
// OptionMode: the settings scene. It edits copies of the volume, background, effects and the
// marks' shapes; the volume takes effect while its slider is dragged, and all of them reach the
// program's settings and option.dat by the back button, which returns to the title. The chosen
// answer of each row is drawn lit and framed. Keys: ← → the volume, 1 2 3 the background, E the
// effects, M the marks, L the language, Escape back. The language takes effect the
// moment it is clicked (the scene's own pictures are loaded again in it, so the next frame shows
// it) and is stored with the rest by the back button.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/image_set.h"
#include "ui/game_loop.h"
#include "ui/button.h"
#include "ui/interface_sounds.h"
#include "ui/mouse_state.h"
#include "ui/settings.h"

class OptionMode : public GameLoop {
public:
    // `settings` are the program's, which this scene alone changes; `sounds` are the interface's.
    OptionMode(Settings& settings, const InterfaceSounds& sounds);
    ~OptionMode() override;
    void update() override;
    void draw() override;

    Settings& settings;
    const InterfaceSounds& sounds;
    platform::ImageSet images;  // every picture below, freed with the scene
    std::unique_ptr<MouseState> mouse;
    int volumeLabel = -1;
    int volume = 0;
    bool dragging = false;
    int backgroundLabel = -1;
    std::unique_ptr<Button> background1Button, background2Button, background3Button;
    int backgroundChoice = 1;
    int effectLabel = -1;
    std::unique_ptr<Button> effectOnButton, effectOffButton;
    std::uint8_t effectsOn = 1;
    int marksLabel = -1;
    std::unique_ptr<Button> marksOnButton, marksOffButton;
    bool shapedMarks = false;
    int languageLabel = -1;
    std::unique_ptr<Button> japaneseButton, englishButton;
    std::unique_ptr<Button> backButton;
    int title = -1;
    std::array<int, 3> backgroundImages{-1, -1, -1};

private:
    // Loads every picture of the scene, in the current language, and makes its buttons.
    void loadPictures();
    void chooseLanguage(platform::Language language);
};

// The left edge of the shade over the button of background `choice`: 256, 352 or 448 for 1..3.
// Any other value (option.dat is read without a range test) names no button and gets no shade.
std::optional<int> backgroundShadeLeft(int choice);
