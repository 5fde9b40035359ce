// Where the main menu's buttons lead. Each route is one function so the scenes it reaches can be
// wired here without touching the menu itself.

#include <string>

#include "app/main_menu.h"
#include "app/option_mode.h"
#include "formations/board_select.h"
#include "formations/edit_mode.h"
#include "match/main_game.h"

// A match at one PC: the board selection runs nested inside this update; when it returns a
// chosen .board path the match at one PC begins with it, otherwise the menu stays on page 1.
// The board selection keeps the menu's images, so the menu can be drawn again at once.
void MainMenu::startOfflineMatch() {
    std::string path;
    {
        BoardSelect select(path);
        runScene(&select);
    }
    if (path.empty()) return;
    next = new MainGame(-1, path, -1);
    finished = true;
}

void MainMenu::openEditor() {
    next = new EditMode;
    finished = true;
}

// The online lobby scene hooks in here (next = the lobby; finished).
void MainMenu::openOnlineLobby() {}

void MainMenu::openOptions() {
    next = new OptionMode();
    finished = true;
}
