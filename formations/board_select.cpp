/*
 * Runs the formation picker as a game-loop scene. listFiles() pages the save folder's names into
 * up to sixteen list buttons, and choose() loads a file into the preview, arming the start button
 * only when it reads as a formation. update() turns keys and clicks into page turns, choices,
 * time-control steps or the end of the scene. The chosen path sits in selectedPath until Start
 * copies it into the caller's resultPath, while Back empties that instead. chosenIndex counts over
 * every page, so page and chosenIndex together tell which row is framed.
 */
#include "formations/board_select.h"

#include <algorithm>
#include <system_error>

#include "formations/folder_listing.h"
#include "formations/formation_title.h"
#include "platform/paths.h"
#include "formations/text_fit.h"
#include "ui/dialog.h"
#include "platform/language.h"
#include "ui/time_control_choice.h"

namespace fs = std::filesystem;

namespace {
// Row i of the list sits at listY + listStep*i: row 15 at 16 + 480 = 496, ending at 520, above the
// page buttons at 528.
constexpr int listX = 16, listY = 16, listStep = 32, listWidth = 368, listHeight = 24;
constexpr platform::Color chosenColour{255, 200, 40};
// The time control's corner under the preview, left of the start button: its heading, the
// button with its kind, and its times below.
constexpr int clockX = 408, clockY = 412, clockWidth = 144;
}  // namespace

BoardSelect::BoardSelect(std::string& result, const Settings& settings,
                         const InterfaceSounds& sounds_, TimeControl* timeControl_)
    : sounds(sounds_), resultPath(result), timeControl(timeControl_) {
    mouse.sounds = &sounds;
    chooser.sounds = &sounds;
    std::error_code error;
    savedDirectory = fs::current_path(error);
    if (error) savedDirectory = ".";
    background = images.load(backgroundImagePath(settings));
    startImage = images.load("data/image/start.png");
    backImage = images.load("data/image/back.png");
    startButton = makePictureButton(&mouse, 560, 410, 240, 80, startImage);
    // Start stays disabled until choose() accepts a formation.
    startButton.enabled = false;
    backButton = makePictureButton(&mouse, 560, 510, 240, 80, backImage);
    nextButton = makeBoxButton(&mouse, 256, 528, 128, 24, tr("次へ"));
    prevButton = makeBoxButton(&mouse, 16, 528, 128, 24, tr("前へ"));
    fileButton = makeBoxButton(&mouse, 16, 560, 256, 24, tr("ファイルを指定して読み込む"));
    setKey(startButton, platform::KeyEnter, "Enter");
    setKey(backButton, platform::KeyEscape, "Esc");
    setKey(prevButton, platform::KeyLeft, "←");
    setKey(nextButton, platform::KeyRight, "→");
    setKey(fileButton, platform::letterKey('o'), "O");
    // The clock button is built, and showTimeControl() dereferences timeControl, only when the
    // caller supplied one.
    if (timeControl) {
        clockButton = makeBoxButton(&mouse, clockX, clockY + 24, clockWidth, 24, std::string());
        setKey(clockButton, platform::letterKey('t'), "T");
        showTimeControl();
    }
    page = 0;
    listFiles();
}

BoardSelect::~BoardSelect() = default;

void BoardSelect::listFiles() {
    // Names are cleared first so rows past the last file on a short page stay empty, which is how
    // the button loop below skips them.
    for (std::string& name : fileNames) name.clear();
    bool failed = false;
    const std::vector<std::string> names =
        listBoardFiles((savedDirectory / platform::places().saveFolder), &failed);
    // A failed listing only notes the error; whatever names came back are still paged.
    if (failed) platform::debugText(tr("エラー"));
    // With 40 files, page 2 starts at 32: rows 0..7 get names, and hasNextPage is false since 40
    // is not above 48.
    const std::size_t first = static_cast<std::size_t>(page) * pageSize;
    for (std::size_t i = 0; i < static_cast<std::size_t>(pageSize) && first + i < names.size();
         ++i) {
        fileNames[i] = names[first + i];
    }
    listedCount = static_cast<int>(names.size());
    hasNextPage = names.size() > first + pageSize;
    for (int i = 0; i < pageSize; ++i) {
        // Every button is reset so a row that lost its file shows nothing.
        listButtons[i].reset();
        if (fileNames[i].empty()) continue;
        listButtons[i] =
            makeBoxButton(&mouse, listX, listY + listStep * i, listWidth, listHeight,
                          fitTextRight(shownName(formationTitle(fileNames[i])), listWidth - 8));
    }
}

void BoardSelect::choose(const fs::path& path) {
    const FormationRead read = preview.read(path);
    // A Closed read returns with selectedPath and the start button as they were.
    if (read == FormationRead::Closed) return;
    const std::string why = formationReadNotice(read);
    if (!why.empty()) {
        // A file that is no formation must not start a match, nor may an earlier choice start
        // while the preview shows something else: nothing is chosen until a formation is.
        preview.clear();
        selectedPath.clear();
        startButton.enabled = false;
        lastNotice = why;
        // The scene is redrawn before the notice so the screen behind it already shows the emptied
        // preview and disabled Start.
        draw();
        showNotice(sounds, why);
        return;
    }
    selectedPath = path.string();
    startButton.enabled = true;
}

void BoardSelect::chooseListed(int index) {
    if (index < 0 || index >= listedCount) return;
    chosenIndex = index;
    // Index 37 lies on page 2, row 5; the page is relisted only when it differs from the one
    // shown.
    if (index / pageSize != page) {
        page = index / pageSize;
        listFiles();
    }
    const std::size_t row = static_cast<std::size_t>(index % pageSize);
    choose((savedDirectory / platform::places().saveFolder) / fileNames[row]);
}

void BoardSelect::stepByKeys(platform::KeySet keys) {
    keys &= platform::KeyUp | platform::KeyDown | platform::KeyHome | platform::KeyEnd;
    if (keys == 0) return;
    if (listedCount == 0) return;
    // With no choice on the page shown (none yet, or the page turned since), ↓ takes its first
    // entry and ↑ its last.
    const int first = page * pageSize;
    // With 20 files on page 1, first is 16 and last 19.
    const int last = std::min(listedCount, first + pageSize) - 1;
    const int index0 = chosenIndex >= first && chosenIndex <= last ? chosenIndex : -1;
    int index = index0;
    // Home and End are applied last and override the arrows; ↓ and ↑ together on a chosen entry
    // cancel out, leaving index equal to index0 so nothing is chosen.
    if (keys & platform::KeyDown) index = index < 0 ? first : index + 1;
    if (keys & platform::KeyUp) index = index < 0 ? last : index - 1;
    if (keys & platform::KeyHome) index = 0;
    if (keys & platform::KeyEnd) index = listedCount - 1;
    // The clamp stops ↓ at the last entry and ↑ at entry 0; ↑ from entry 16 gives 15, and
    // chooseListed turns back to page 0.
    if (index != index0) chooseListed(std::clamp(index, 0, listedCount - 1));
}

void BoardSelect::stepTimeControl() {
    if (!timeControl) return;
    *timeControl = nextTimeControl(*timeControl);
    showTimeControl();
}

void BoardSelect::showTimeControl() {
    clockButton.caption = timeControlKindText(*timeControl);
    setDescription(clockButton, fillIn(tr("対局の持ち時間を切り替えます（今は {}）"),
                                       timeControlText(*timeControl)));
}

void BoardSelect::update() {
    updateMouse(mouse);
    stepByKeys(platform::keysPressed());
    updateButton(startButton);
    updateButton(backButton);
    if (page > 0) {
        updateButton(prevButton);
        if (prevButton.clicked) {
            --page;
            listFiles();
            // A page turn returns at once, so no other button is acted on against the list just
            // rebuilt.
            return;
        }
    }
    if (hasNextPage) {
        updateButton(nextButton);
        if (nextButton.clicked) {
            ++page;
            listFiles();
            return;
        }
    }
    if (timeControl) {
        updateButton(clockButton);
        if (clockButton.clicked) stepTimeControl();
    }
    updateButton(fileButton);
    if (fileButton.clicked) {
        std::string path;
        if (chooseFileToOpen(chooser, path)) {
            // A file from the dialog is not a list entry, so no row stays framed for it by index.
            chosenIndex = -1;
            choose(path);
        }
    }
    if (startButton.clicked && !selectedPath.empty()) {
        resultPath = selectedPath;
        goTo(Route::Back);
        return;
    }
    if (backButton.clicked) {
        resultPath.clear();
        goTo(Route::Back);
        return;
    }
    for (int i = 0; i < pageSize; ++i) {
        if (!listButtons[i]) continue;
        updateButton(*listButtons[i]);
        if (listButtons[i]->clicked) chooseListed(page * pageSize + i);
    }
}

void BoardSelect::draw() {
    platform::clearScreen();
    platform::drawImage(0, 0, background, false);
    platform::setBlend(platform::Blend::Alpha, 128);
    platform::drawBox(400, 0, 800, 400, {0, 0, 0}, true);
    platform::setBlend(platform::Blend::None);
    drawButton(startButton);
    drawButton(backButton);
    const fs::path folder = savedDirectory / platform::places().saveFolder;
    for (int i = 0; i < pageSize; ++i) {
        if (!listButtons[i]) continue;
        const Button& b = *listButtons[i];
        drawButton(b);
        // The formation the preview shows and Start would take is framed, and so is the entry
        // the keys stand on when it could not be read.
        const bool previewed =
            !selectedPath.empty() && (folder / fileNames[i]).string() == selectedPath;
        // The frame is two one-pixel rings just outside the button, at offsets 1 and 2.
        if (previewed || page * pageSize + i == chosenIndex)
            for (int d = 1; d <= 2; ++d)
                platform::drawBox(b.x - d, b.y - d, b.x + b.width + d, b.y + b.height + d,
                                  chosenColour, false);
    }
    if (page > 0) drawButton(prevButton);
    if (hasNextPage) drawButton(nextButton);
    drawButton(fileButton);
    if (timeControl) {
        // On the preview's dark plate, carried down under it, so the words read on any
        // background.
        platform::setBlend(platform::Blend::Alpha, 128);
        // The plate runs from y 400 to clockY + 84 = 496 and right to 408 + 144 + 8 = 560, the
        // start button's left edge.
        platform::drawBox(400, 400, clockX + clockWidth + 8, clockY + 84, {0, 0, 0}, true);
        platform::setBlend(platform::Blend::None);
        const std::string heading = tr("持ち時間");
        platform::drawText(clockX, clockY, heading, {255, 255, 255});
        platform::drawText(clockX + platform::textWidth(heading) + 8, clockY, "(T)",
                           {190, 190, 190});
        const std::string times = timeControlTimesText(*timeControl);
        if (!times.empty())
            platform::drawText(clockX + (clockWidth - platform::textWidth(times)) / 2, clockY + 56,
                               times, {255, 255, 255});
        drawButton(clockButton);
    }
    preview.draw();
}
