#pragma once
// EditMode: the formation editor scene. The player puts pieces of any game for either side on
// any cell, sets both hands with the palettes' +/- column, and opens and saves .board files.
// The title button (after a question) leads back to the main menu. Keys: O open, S save,
// C clear, Escape (or T) the title.

#include <memory>
#include <string>

#include "platform/image_set.h"
#include "ui/game_loop.h"
#include "formations/edit_board.h"
#include "formations/file_chooser.h"
#include "ui/button.h"
#include "ui/interface_sounds.h"
#include "ui/mouse_state.h"
#include "ui/settings.h"

class EditMode : public GameLoop {
public:
    // Loads its own images, freed with the scene; the background follows `settings`.
    EditMode(const Settings& settings, const InterfaceSounds& sounds);
    void update() override;
    void draw() override;
    // True when the board has no unsaved changes, or the player answers yes to `question`
    // (a catalog key) about throwing them away.
    bool mayDiscard(const char* question);

    const InterfaceSounds& sounds;
    platform::ImageSet images;  // the tool buttons' pictures (the board holds its own)
    FileChooser chooser;
    MouseState mouse;
    std::unique_ptr<EditBoard> board;
    Button openButton, saveButton, initButton, titleButton;
    std::string lastNotice;    // the text of the last notice shown, empty before any
    std::string lastQuestion;  // the text of the last yes/no question asked, empty before any
};
