/*
 * Runs the records list: one page of record summaries on the left, and a preview board and details
 * of the chosen record on the right. While a ReplayViewer exists it takes over both update and
 * draw. listPage rereads the folder and rebuilds the page's summaries and buttons, and select sets
 * the choice, the preview and the view button. stepByKeys and the entry buttons move the choice,
 * across pages when needed, and openViewer builds the viewer from the entry's record that was
 * already read. The shared state is names (the whole folder), page, entries (the current page
 * only) and selected (an index into entries).
 */
#include "replay/records_scene.h"

#include <algorithm>
#include <utility>

#include "formations/folder_listing.h"
#include "formations/formation_title.h"
#include "formations/text_fit.h"
#include "match/core/record_error_text.h"
#include "records/record_tags.h"
#include "platform/platform.h"
#include "rules/piece_kind.h"
#include "platform/language.h"

namespace {

constexpr int listX = 16, listY = 16, entryWidth = 384, entryHeight = 40, entryStep = 44;
constexpr int detailX = 416, detailY = 392;
constexpr platform::Color white{255, 255, 255};
constexpr platform::Color grey{190, 190, 190};
constexpr platform::Color errorColour{255, 150, 130};
constexpr platform::Color chosenColour{255, 200, 40};

// A missing tag reads as an empty string, which the label functions return unchanged.
std::string tagOf(const RecordSummary& s, const char* key) {
    const std::string* value = s.record.tag(key);
    return value ? *value : std::string();
}

std::string playersLine(const RecordSummary& s) {
    return fillIn(fillIn(tr("先攻 {} / 後攻 {}"), playerLabel(tagOf(s, "First"))),
                  playerLabel(tagOf(s, "Second")));
}

}  // namespace

RecordsScene::RecordsScene(const Settings& settings_, const InterfaceSounds& sounds_,
                           std::filesystem::path folder_, AskComputerOpponent ask_)
    : settings(settings_), sounds(sounds_), folder(std::move(folder_)), ask(std::move(ask_)) {
    mouse.sounds = &sounds;
    background = images.load(backgroundImagePath(settings));
    prevButton = makeBoxButton(&mouse, listX, 464, 96, 24, tr("前へ"));
    nextButton = makeBoxButton(&mouse, listX + entryWidth - 96, 464, 96, 24, tr("次へ"));
    viewButton = makeBoxButton(&mouse, detailX, 464, 368, 28, tr("この棋譜を再生"));
    setDescription(viewButton, tr("選んだ棋譜を一手ずつ再生します"));
    backButton = makePictureButton(&mouse, 560, 510, 240, 80, images.load("data/image/back.png"));
    setDescription(backButton, tr("タイトル画面に戻ります"));
    setKey(prevButton, platform::KeyLeft, "←");
    setKey(nextButton, platform::KeyRight, "→");
    setKey(viewButton, platform::KeyEnter, "Enter");
    setKey(backButton, platform::KeyEscape, "Esc");
    // The first listing is made here so that entries exist before the first update or draw.
    listPage();
}

RecordsScene::~RecordsScene() = default;

void RecordsScene::listPage() {
    // The folder is reread on every page change, so files added or removed show up. The page is
    // clamped because the list may have shrunk; pageCount is at least 1, so the upper bound is
    // never below 0.
    names = listRecordFiles(folder, &folderFailed);
    page = std::clamp(page, 0, pageCount(names.size(), pageSize) - 1);
    entries.clear();
    for (const std::string& name : pageOf(names, page, pageSize))
        entries.push_back(summarizeRecord(folder / name));
    // The entry buttons are rebuilt at fixed slots, entryStep apart: slot 2 sits at y = 16 + 88 =
    // 104.
    for (std::size_t i = 0; i < entryButtons.size(); ++i)
        entryButtons[i] = makeBoxButton(&mouse, listX, listY + entryStep * static_cast<int>(i),
                                        entryWidth, entryHeight, "");
    const int lastPage = pageCount(names.size(), pageSize) - 1;
    prevButton.enabled = page > 0;
    nextButton.enabled = page < lastPage;
    // Each new page starts with its first entry chosen, or with none when it is empty.
    select(entries.empty() ? -1 : 0);
}

void RecordsScene::select(int index) {
    selected = index;
    preview.clear();
    viewButton.enabled = false;
    // An index out of range leaves the preview cleared and the view button disabled.
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    const RecordSummary& entry = entries[static_cast<std::size_t>(index)];
    // An unreadable entry can be chosen, but it gets no preview and cannot be viewed.
    if (entry.error) return;
    viewButton.enabled = true;
    // The preview cells are laid out column by column: cell x * 9 + y of the 9 x 9 board.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (const PieceByte piece = entry.finalPosition.at(x, y))
                preview.cells[static_cast<std::size_t>(x * 9 + y)] =
                    spriteIndexFor(piece_byte::kindCode(piece), piece_byte::side(piece), false);
}

void RecordsScene::stepByKeys(platform::KeySet keys) {
    // Only these four keys move the choice; all other keys are masked off.
    keys &= platform::KeyUp | platform::KeyDown | platform::KeyHome | platform::KeyEnd;
    if (keys == 0) return;
    const int total = static_cast<int>(names.size());
    if (total == 0 || selected < 0) return;
    // The index across the whole folder: with pageSize 10, page 1 and selected 3 give 13. Down
    // then gives 14, which is still on page 1, so select(4) follows.
    const int now = page * pageSize + selected;
    int index = now;
    if (keys & platform::KeyDown) ++index;
    if (keys & platform::KeyUp) --index;
    if (keys & platform::KeyHome) index = 0;
    if (keys & platform::KeyEnd) index = total - 1;
    index = std::clamp(index, 0, total - 1);
    if (index == now) return;
    // Crossing a page boundary relists the new page; the select below then replaces the
    // first-entry choice that listPage made.
    if (index / pageSize != page) {
        page = index / pageSize;
        listPage();
    }
    select(index % pageSize);
}

void RecordsScene::openViewer() {
    if (selected < 0 || selected >= static_cast<int>(entries.size())) return;
    const RecordSummary& entry = entries[static_cast<std::size_t>(selected)];
    if (entry.error) return;
    // The viewer is given the record already read for the list, together with the file's path.
    viewer = std::make_unique<ReplayViewer>(settings, sounds, folder / entry.fileName, entry.record,
                                            ask);
}

void RecordsScene::update() {
    // While the viewer is open, the list takes no input and only carries out the viewer's outcome.
    if (viewer) {
        switch (viewer->update()) {
        case ReplayViewer::Outcome::Stay: break;
        case ReplayViewer::Outcome::BackToList:
            viewer.reset();
            // The list's mouse starts afresh, so the click that left the viewer is not taken.
            mouse = MouseState{};
            mouse.sounds = &sounds;
            break;
        case ReplayViewer::Outcome::StartMatch: goTo(viewer->matchRequest); break;
        }
        return;
    }
    updateMouse(mouse);
    for (Button* b : {&prevButton, &nextButton, &viewButton, &backButton}) updateButton(*b);
    // A page button that has nothing to turn to is disabled, and so deaf to its key as well.
    const int turnPage = prevButton.clicked ? -1 : nextButton.clicked ? 1 : 0;
    if (turnPage != 0) {
        page += turnPage;
        listPage();
        // Returns at once so that the rest of the frame never uses buttons or indexes from the old
        // page.
        return;
    }
    stepByKeys(platform::keysPressed());
    // The loop runs over entries rather than all entryButtons, so empty slots on a short page
    // never react.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        updateButton(entryButtons[i]);
        if (!entryButtons[i].clicked) continue;
        // A second click on the chosen entry opens it.
        if (selected == static_cast<int>(i))
            openViewer();
        else
            select(static_cast<int>(i));
    }
    if (viewButton.clicked) openViewer();
    // Stops the back button from also leaving in the frame that opened the viewer.
    if (viewer) return;
    if (backButton.clicked) goTo(Route::Title);
}

void RecordsScene::draw() {
    if (viewer) {
        viewer->draw();
        return;
    }
    platform::clearScreen();
    platform::drawImage(0, 0, background, false);
    platform::setBlend(platform::Blend::Alpha, 128);
    // A half-transparent black panel behind the preview and the details on the right.
    platform::drawBox(400, 0, 800, 500, {0, 0, 0}, true);
    platform::setBlend(platform::Blend::None);

    if (entries.empty()) {
        platform::setBlend(platform::Blend::Alpha, 128);
        platform::drawBox(listX, listY, listX + entryWidth, listY + 96, {0, 0, 0}, true);
        platform::setBlend(platform::Blend::None);
        platform::drawText(
            listX + 16, listY + 16,
            tr(folderFailed ? N_("棋譜のフォルダを読めません") : N_("棋譜はまだありません")),
            white);
        platform::drawText(listX + 16, listY + 48, tr("対戦するとその棋譜がここに並びます"), grey);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Button& b = entryButtons[i];
        drawButton(b);
        const RecordSummary& e = entries[i];
        const int textWidth = entryWidth - 16;
        if (e.error) {
            platform::drawText(b.x + 8, b.y + 3, fitTextRight(e.fileName, textWidth), white);
            platform::drawText(
                b.x + 8, b.y + 21,
                fitTextRight(fillIn(tr("読めません: {}"), recordErrorText(*e.error)), textWidth),
                errorColour);
        } else {
            // The top line shows the date, the result and the number of actions.
            const std::string top = dateLabel(tagOf(e, "Date")) + "  " +
                                    resultLabel(e.resultTag()) + "  " +
                                    fillIn(tr("{}手"), std::to_string(e.record.actions.size()));
            platform::drawText(b.x + 8, b.y + 3, fitTextRight(top, textWidth), white);
            platform::drawText(b.x + 8, b.y + 21, fitTextRight(playersLine(e), textWidth), grey);
        }
        // Two 1-px outlines make a 2-px frame in chosenColour around the chosen entry.
        if (static_cast<int>(i) == selected)
            for (int d = 1; d <= 2; ++d)
                platform::drawBox(b.x - d, b.y - d, b.x + b.width + d, b.y + b.height + d,
                                  chosenColour, false);
    }
    const int pages = pageCount(names.size(), pageSize);
    // The page bar is drawn only when there is more than one page, and a disabled page button is
    // not drawn at all.
    if (pages > 1) {
        platform::setBlend(platform::Blend::Alpha, 128);
        platform::drawBox(listX, 464, listX + entryWidth, 488, {0, 0, 0}, true);
        platform::setBlend(platform::Blend::None);
        if (prevButton.enabled) drawButton(prevButton);
        if (nextButton.enabled) drawButton(nextButton);
        // The page number is shown 1-based.
        const std::string label = std::to_string(page + 1) + " / " + std::to_string(pages);
        platform::drawText(listX + entryWidth / 2 - platform::textWidth(label) / 2, 468, label,
                           white);
    }

    // The preview is always drawn; select leaves it cleared when no entry is chosen or the chosen
    // one is unreadable.
    preview.draw();
    if (selected >= 0 && selected < static_cast<int>(entries.size())) {
        const RecordSummary& e = entries[static_cast<std::size_t>(selected)];
        const int w = 368;
        if (e.error) {
            platform::drawText(detailX, detailY, fitTextRight(e.fileName, w), white);
            platform::drawText(detailX, detailY + 22, tr("この棋譜は読めません"), errorColour);
            platform::drawText(detailX, detailY + 44, fitTextRight(recordErrorText(*e.error), w),
                               errorColour);
        } else {
            platform::drawText(detailX, detailY, fitTextRight(playersLine(e), w), white);
            platform::drawText(
                detailX, detailY + 22,
                fitTextRight(dateLabel(tagOf(e, "Date")) + "  " +
                                 shownName(formationTitle(fileNameFromTag(tagOf(e, "Formation")))),
                             w),
                white);
            // An unfinished record shows a hint that play can go on from it, instead of the bare
            // "*" label.
            const std::string result = e.unfinished()
                                           ? tr("未完: 再生して、その局面から続きを指せます")
                                           : resultLabel(e.resultTag());
            platform::drawText(
                detailX, detailY + 44,
                fitTextRight(
                    fillIn(tr("{}手"), std::to_string(e.record.actions.size())) + "  " + result, w),
                white);
        }
    }
    if (viewButton.enabled) drawButton(viewButton);
    drawButton(backButton);
}
