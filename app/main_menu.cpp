// The title scene and its two pages of picture buttons.

#include "app/main_menu.h"

#include "app/computer_match_dialog.h"
#include "app/option_file.h"
#include "formations/board_preview.h"
#include "formations/folder_listing.h"
#include "formations/formation_title.h"
#include "formations/text_fit.h"
#include "platform/platform.h"
#include "platform/language.h"

namespace {

// How long a notice stays in the description bar, and the width of its text there.
constexpr int noticeFramesShown = 6 * 60;
constexpr int noticeWidth = 552;

// A notice "what: reason" cut to `width`: the opening words stay, and a reason too long loses its
// start instead, as its end says what went wrong ("…/kolvaro/records: File exists").
std::string fitNotice(const std::string& text, int width) {
    if (platform::textWidth(text) <= width) return text;
    const std::size_t colon = text.find(": ");
    if (colon == std::string::npos) return fitTextRight(text, width);
    const std::string head = text.substr(0, colon + 2);
    return head + fitTextLeft(text.substr(colon + 2), width - platform::textWidth(head));
}

}  // namespace

MainMenu::MainMenu(Settings& settings_, const InterfaceSounds& sounds) : settings(settings_) {
    menuCells = images.loadCells("data/image/mainmenu.png", 1, 3, 224, 112);
    exitImage = images.load("data/image/owaru.png");
    recordsImage = images.load("data/image/kifu.png");
    offlineImage = images.load("data/image/offline.png");
    computerImage = images.load("data/image/computer.png");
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
    // The records in the free corner across from the exit, in its shape.
    recordsButton = make(688, 488, 112, 112, recordsImage);
    // Three kinds of match, 88 high, under the logo; the back button below them.
    offlineButton = make(110, 196, 560, 88, offlineImage);
    computerButton = make(110, 292, 560, 88, computerImage);
    onlineButton = make(110, 388, 560, 88, onlineImage);
    backButton = make(280, 490, 240, 80, backImage);
    setDescription(*playButton, tr("対戦を行います"));
    setDescription(*editButton, tr("対戦で使用する初期陣形を作成します"));
    setDescription(*optionButton, tr("設定を行います"));
    setDescription(*recordsButton, tr("対戦の棋譜を見て、好きな局面から対戦します"));
    setDescription(*offlineButton, tr("PC1台のみで対戦します"));
    setDescription(*computerButton, tr("コンピュータを相手に対戦します"));
    setDescription(*onlineButton, tr("他のPCと通信して対戦します"));
    // The column of the top page by its order, the corner entries by what they do; the match
    // types by the keys the same choices have after a replay.
    setKey(*playButton, platform::letterKey('1'), "1");
    setKey(*editButton, platform::letterKey('2'), "2");
    setKey(*optionButton, platform::letterKey('3'), "3");
    setKey(*recordsButton, platform::letterKey('r'), "R");
    setKey(*exitButton, platform::KeyEscape, "Esc");
    setKey(*offlineButton, platform::letterKey('1'), "1");
    setKey(*computerButton, platform::letterKey('c'), "C");
    setKey(*onlineButton, platform::letterKey('o'), "O");
    setKey(*backButton, platform::KeyEscape, "Esc");
}

MainMenu::~MainMenu() = default;

void MainMenu::update() {
    updateMouse(*mouse);
    if (noticeFrames > 0) --noticeFrames;
    if (page == 0) {
        for (Button* b : {playButton.get(), editButton.get(), optionButton.get(), exitButton.get(),
                          recordsButton.get()})
            updateButton(*b);
        if (playButton->clicked) page = 1;
        if (recordsButton->clicked) openRecords();
        if (editButton->clicked) openEditor();
        if (optionButton->clicked) openOptions();
        if (exitButton->clicked) goTo(Route::Back);
    } else {
        for (Button* b :
             {offlineButton.get(), computerButton.get(), onlineButton.get(), backButton.get()})
            updateButton(*b);
        if (offlineButton->clicked) startOfflineMatch();
        if (computerButton->clicked) startComputerMatch();
        if (onlineButton->clicked) openOnlineLobby();
        if (backButton->clicked) page = 0;
    }
}

void MainMenu::showNotice(const std::string& text) {
    notice = text;
    noticeFrames = text.empty() ? 0 : noticeFramesShown;
}

std::string MainMenu::barText() const {
    return noticeFrames > 0 ? notice : std::string();
}

void MainMenu::draw() {
    platform::clearScreen();
    platform::drawImage(0, 0, background, false);
    platform::drawImage(0, 32, logo, true);
    // A hovered button's description, drawn with the button, takes the bar.
    if (!barText().empty()) drawDescriptionBar(fitNotice(barText(), noticeWidth));
    if (page == 0) {
        for (Button* b : {playButton.get(), editButton.get(), optionButton.get(), exitButton.get(),
                          recordsButton.get()})
            drawButton(*b);
    } else {
        for (Button* b :
             {offlineButton.get(), computerButton.get(), onlineButton.get(), backButton.get()})
            drawButton(*b);
    }
}

// A match at one PC: the board selection runs nested inside this update; when it hands back a
// chosen .board path the match at one PC begins with it and the time control chosen there,
// otherwise the menu stays on page 1 (a time control changed there is kept for this run). The
// board selection keeps the menu's images, so the menu can be drawn again at once.
void MainMenu::startOfflineMatch() {
    const TimeControl stored = settings.timeControl;
    const std::string path = chooseFormation(&settings.timeControl);
    if (path.empty()) return;
    RouteRequest match{Route::Match};
    match.boardFile = path;
    match.timeControl = settings.timeControl;
    // A file that cannot be written keeps the choice for this run only, and the match says so.
    std::string error;
    if (settings.timeControl != stored && !saveSettings(settings, &error))
        match.notice = settingsFailureNotice(error);
    goTo(std::move(match));
}

// A match against the computer: the board selection as above, then the side and level dialog
// beside the chosen formation, so the player sees what the choice is for. Going back from either
// leaves the menu on page 1.
void MainMenu::startComputerMatch() {
    // The time control chosen here is stored with the side and level.
    const std::string path = chooseFormation(&settings.timeControl);
    if (path.empty()) return;
    drawChosenFormation(path);
    const std::optional<ComputerOpponent> opponent =
        askComputerOpponent(settings, *mouse->sounds, Dialog_ComputerMatch::besidePreviewX);
    chosenPreview.reset();
    if (!opponent) return;
    RouteRequest match{Route::Match};
    match.boardFile = path;
    match.computerLevel = opponent->level;
    match.playerFirst = opponent->playerFirst;
    match.computerSeed = opponent->seed;
    match.notice = opponent->notice;
    match.timeControl = settings.timeControl;
    goTo(std::move(match));
}

// The background with the formation of `path` in the board selection's preview (and its name
// under it), the picture the side and level are then asked over.
void MainMenu::drawChosenFormation(const std::string& path) {
    platform::clearScreen();
    platform::drawImage(0, 0, background, false);
    platform::setBlend(platform::Blend::Alpha, 128);
    platform::drawBox(400, 0, 800, 424, {0, 0, 0}, true);
    platform::setBlend(platform::Blend::None);
    // The preview stays loaded while the dialog is drawn over this picture: the picture is
    // drawn again for each of the dialog's frames, and a freed piece sheet would leave it empty.
    chosenPreview = std::make_unique<BoardPreview>();
    chosenPreview->read(path);
    chosenPreview->draw();
    const std::string name = formationTitle(std::filesystem::path(path).filename().string());
    platform::drawText(416, 392, fitTextRight(shownName(name), 368), {255, 255, 255});
}

std::optional<ComputerOpponent> askComputerOpponent(Settings& settings,
                                                    const InterfaceSounds& sounds, int boxX) {
    Dialog_ComputerMatch dialog(sounds, settings.computer.value_or(ComputerChoice{}), boxX);
    if (runDialog(dialog) != 1) return std::nullopt;
    settings.computer = dialog.choice;
    ComputerOpponent opponent;
    // A file that cannot be written keeps the choice for this run only, and the match says so.
    std::string error;
    if (!saveSettings(settings, &error)) opponent.notice = settingsFailureNotice(error);
    opponent.level = dialog.choice.level;
    switch (dialog.choice.side) {
    case PlayerSide::First: opponent.playerFirst = true; break;
    case PlayerSide::Second: opponent.playerFirst = false; break;
    case PlayerSide::Random: opponent.playerFirst = platform::randomInt(1) == 0; break;
    }
    opponent.seed = static_cast<std::uint32_t>(platform::randomInt(0x7fffffff));
    return opponent;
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

void MainMenu::openRecords() {
    goTo(Route::Records);
}
