// The title scene and its two pages of picture buttons.

#include "app/main_menu.h"

#include "platform/platform.h"

MainMenu::MainMenu(const Settings& settings, const InterfaceSounds& sounds) {
    menuCells = images.loadCells("data/image/mainmenu.png", 1, 3, 224, 112);
    exitImage = images.load("data/image/owaru.png");
    offlineImage = images.load("data/image/offline.png");
    onlineImage = images.load("data/image/online.png");
    backImage = images.load("data/image/back.png");
    logo = images.load("data/image/kolvaro_logo.png");
    background = images.load(backgroundImagePath(settings));

    mouse = std::make_unique<MouseState>();
    mouse->sounds = &sounds;
    MouseState* m = mouse.get();
    auto make = [m](int x, int y, int w, int h, int image) {
        return std::make_unique<Button>(makePictureButton(m, x, y, w, h, image));
    };
    playButton = make(300, 200, 224, 112, menuCells[0]);
    editButton = make(300, 328, 224, 112, menuCells[1]);
    optionButton = make(300, 456, 224, 112, menuCells[2]);
    exitButton = make(0, 488, 112, 112, exitImage);
    offlineButton = make(110, 220, 560, 112, offlineImage);
    onlineButton = make(110, 348, 560, 112, onlineImage);
    backButton = make(280, 476, 240, 80, backImage);
    setDescription(*playButton, "対戦を行います");
    setDescription(*editButton, "対戦で使用する初期陣形を作成します");
    setDescription(*optionButton, "設定を行います");
    setDescription(*offlineButton, "PC1台のみで対戦します");
    setDescription(*onlineButton, "他のPCと通信して対戦します");
}

MainMenu::~MainMenu() = default;

void MainMenu::update() {
    updateMouse(*mouse);
    if (page == 0) {
        for (Button* b : {playButton.get(), editButton.get(), optionButton.get(), exitButton.get()})
            updateButton(*b);
        if (playButton->clicked) page = 1;
        if (editButton->clicked) openEditor();
        if (optionButton->clicked) openOptions();
        if (exitButton->clicked) goTo(Route::Back);
    } else {
        for (Button* b : {offlineButton.get(), onlineButton.get(), backButton.get()})
            updateButton(*b);
        if (offlineButton->clicked) startOfflineMatch();
        if (onlineButton->clicked) openOnlineLobby();
        if (backButton->clicked) page = 0;
    }
}

void MainMenu::draw() {
    platform::clearScreen();
    platform::drawImage(0, 0, background, false);
    platform::drawImage(0, 32, logo, true);
    if (page == 0) {
        for (Button* b : {playButton.get(), editButton.get(), optionButton.get(), exitButton.get()})
            drawButton(*b);
    } else {
        for (Button* b : {offlineButton.get(), onlineButton.get(), backButton.get()})
            drawButton(*b);
    }
}

// A match at one PC: the board selection runs nested inside this update; when it hands back a
// chosen .board path the match at one PC begins with it, otherwise the menu stays on page 1.
// The board selection keeps the menu's images, so the menu can be drawn again at once.
void MainMenu::startOfflineMatch() {
    const std::string path = chooseFormation();
    if (path.empty()) return;
    RouteRequest match{Route::Match};
    match.boardFile = path;
    goTo(std::move(match));
}

void MainMenu::openEditor() {
    goTo(Route::Editor);
}

void MainMenu::openOnlineLobby() {
    goTo(Route::OnlineLobby);
}

void MainMenu::openOptions() {
    goTo(Route::Options);
}
