// Where the main menu's buttons lead. Each route is one function so the scenes it reaches can be
// wired here without touching the menu itself.

#include "app/main_menu.h"
#include "app/option_mode.h"
#include "formations/edit_mode.h"

// A match at one PC: the board selection runs nested inside this update; when it returns a
// chosen .board path the match at one PC begins with it, otherwise the menu stays on page 1.
// The match and board selection scenes hook in here; until then the menu stays as it is.
void MainMenu::startOfflineMatch() {}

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
