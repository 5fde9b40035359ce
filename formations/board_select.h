#pragma once
// BoardSelect: the scene in which a player picks the formation of a match. It lists the .board
// files of the save folder sixteen to a page, sorted by name, previews the one chosen last, can
// take any file through the open dialog, and hands the chosen file's full path back to the scene
// that runs it nested (the main menu, the online lobby). For a match at one PC it also offers the
// match's time control under the preview, stepped through the presets by its button or T. Like
// every scene it loads and frees only its own images, so its caller's stay loaded under it. Keys:
// ↑ ↓ Home End choose an entry (turning the page to it), ← → turn the page, Enter starts, O opens
// a file, T the next time control, Escape goes back.

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "ui/game_loop.h"
#include "formations/board_preview.h"
#include "formations/file_chooser.h"
#include "platform/image_set.h"
#include "platform/platform.h"
#include "ui/button.h"
#include "ui/interface_sounds.h"
#include "ui/mouse_state.h"
#include "ui/settings.h"

class BoardSelect : public GameLoop {
public:
    static constexpr int pageSize = 16;

    // `resultPath` is the caller's; it is written only when the scene ends by its own buttons:
    // the chosen full path, or empty for back. The caller empties it first. `timeControl`, when
    // given, is the caller's too: the scene shows it and each step changes it there at once.
    BoardSelect(std::string& resultPath, const Settings& settings, const InterfaceSounds& sounds,
                TimeControl* timeControl = nullptr);
    ~BoardSelect() override;
    void update() override;
    void draw() override;

    // Lists page `page` from a fresh look into the save folder and rebuilds the list buttons.
    void listFiles();
    // Shows the file in the preview and remembers it for the start button. A file that cannot
    // be read as a formation (it cannot be opened, or it is far too long) is refused with a
    // notice that says why: the preview is emptied and the start button disabled.
    void choose(const std::filesystem::path& path);
    // Chooses entry `index` of the whole list, turning to its page first.
    void chooseListed(int index);
    // ↑ ↓ Home End among `keys`: the next, previous, first or last entry of the whole list.
    void stepByKeys(platform::KeySet keys);
    // The next preset of the time control (see ui/time_control_choice.h); its button follows.
    void stepTimeControl();

    const InterfaceSounds& sounds;
    platform::ImageSet images;  // this scene's own pictures (the preview holds its own)
    std::string& resultPath;
    std::string selectedPath;              // empty until a formation has been chosen
    std::string lastNotice;                // the text of the last notice shown, empty before any
    std::filesystem::path savedDirectory;  // the working directory at construction; the
                                           // formations' folder is taken relative to it
    FileChooser chooser;
    MouseState mouse;
    BoardPreview preview;
    std::array<std::string, pageSize> fileNames;  // this page's names, empty past the last
    std::array<std::optional<Button>, pageSize> listButtons;
    Button startButton, backButton, nextButton, prevButton, fileButton;
    TimeControl* timeControl = nullptr;  // the caller's; null: no time control offered
    Button clockButton;                  // steps timeControl, when there is one

    int page = 0;
    bool hasNextPage = false;
    int listedCount = 0;   // formations in the folder at the last listing, on every page
    int chosenIndex = -1;  // the entry last chosen from the list, counted over every page

    platform::Image background = -1;
    platform::Image startImage = -1, backImage = -1;

private:
    // The time control's button says the kind, its description the whole time control.
    void showTimeControl();
};
