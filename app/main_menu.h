#pragma once
// MainMenu: the title scene, first after start-up and the one every other scene returns to.
// Page 0 holds play / edit / options / exit and the records; page 1 the kind of match (one PC,
// against the computer, online, back). Keys: 1 2 3 the column of the top page, R the records,
// Escape the exit; on the second page 1, C, O the kinds of match and Escape back.

#include <memory>
#include <vector>

#include "app/computer_match_dialog.h"
#include "formations/board_preview.h"
#include "platform/image_set.h"
#include "replay/replay_viewer.h"
#include "ui/game_loop.h"
#include "ui/button.h"
#include "ui/interface_sounds.h"
#include "ui/mouse_state.h"
#include "ui/settings.h"

class MainMenu : public GameLoop {
public:
    // `settings` are the program's; the menu changes only the remembered computer choice and time
    // control.
    MainMenu(Settings& settings, const InterfaceSounds& sounds);
    ~MainMenu() override;
    void update() override;
    void draw() override;

    // The routes out of the menu, one per destination. Each either asks the host for the
    // destination or leaves the menu as it is.
    void startOfflineMatch();   // board selection and time control, then a match at one PC
    void startComputerMatch();  // the same, side and level, then a match against the computer
    void openEditor();          // the formation editor
    void openOnlineLobby();     // the online lobby
    void openOptions();         // the options scene
    void openRecords();         // the list of recorded matches
    // Draws the formation of `path` as the board selection previews it, with its name; the
    // preview's pictures stay loaded (chosenPreview) for the frames drawn over it.
    void drawChosenFormation(const std::string& path);

    // Shows `text` in the description bar for a few seconds (settings that could not be stored).
    void showNotice(const std::string& text);
    // What the description bar says when no button is hovered: the notice while it lasts, else
    // nothing (no bar).
    std::string barText() const;

    Settings& settings;
    platform::ImageSet images;  // every picture below, freed with the scene
    int page = 0;               // 0 top page, 1 match-type page
    std::unique_ptr<MouseState> mouse;
    std::unique_ptr<Button> playButton, editButton, optionButton, exitButton, recordsButton;
    std::unique_ptr<Button> offlineButton, computerButton, onlineButton, backButton;
    int logo = -1;
    int background = -1;
    std::vector<int> menuCells;  // the three cells of the top page's picture sheet
    int exitImage = -1, offlineImage = -1, computerImage = -1, onlineImage = -1, backImage = -1;
    int recordsImage = -1;
    std::unique_ptr<BoardPreview> chosenPreview;  // the formation drawChosenFormation shows
    std::string notice;                           // the notice in the description bar
    int noticeFrames = 0;                         // frames it stays up
};

// The side and level of a match against the computer, asked over the current picture with the
// remembered choice (stored again once chosen), in a box whose left edge is `boxX`; おまかせ
// draws the side here. Nothing when the player went back or closed the window.
std::optional<ComputerOpponent> askComputerOpponent(Settings& settings,
                                                    const InterfaceSounds& sounds,
                                                    int boxX = Dialog_ComputerMatch::centredX);
