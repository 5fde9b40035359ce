#include "formations/file_dialog.h"

#include <algorithm>
#include <system_error>

#include "formations/file_chooser.h"
#include "formations/text_fit.h"
#include "platform/language.h"

namespace fs = std::filesystem;

namespace {

constexpr platform::Color white{255, 255, 255};
constexpr platform::Color grey{160, 160, 160};
constexpr platform::Color folderColor{255, 224, 128};
constexpr platform::Color selectedColor{48, 96, 192};
constexpr platform::Color highlight{255, 224, 64};
constexpr int doubleClickFrames = 20;
constexpr int wheelRows = 3;
constexpr int nameFieldX = 224, nameFieldY = 456, nameFieldWidth = 440;
// In columns (a full-width character takes two). A text of more columns than a name has bytes
// is never a name the file system takes, so nothing a name could hold is refused here; the
// byte limit itself is checked when the name is confirmed. The field shows the text's end.
constexpr int maxNameLength = static_cast<int>(maxFileNameBytes);

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

bool insideList(const MouseState& mouse) {
    using D = Dialog_FileChooser;
    return mouse.x >= D::listX && mouse.x < D::listX + D::listWidth && mouse.y >= D::listY &&
           mouse.y < D::listY + D::rows * D::rowHeight;
}

}  // namespace

void Dialog_FileChooser::notify(const std::string& text) {
    lastNotice = text;
    showNotice(sounds(), text);
    afterNestedDialog();
}

// A nested notice or question was closed by a press that may still be held; it must not reach
// this dialog as a fresh click.
void Dialog_FileChooser::afterNestedDialog() {
    if (mouse->leftFrames < 1) mouse->leftFrames = 1;
}

Dialog_FileChooser::Dialog_FileChooser(const InterfaceSounds& sounds, Mode mode,
                                       const fs::path& startFolder, FileFilter filter)
    : Dialog(sounds, boxX, boxY, boxWidth, boxHeight), mode(mode), filter(filter) {
    MouseState* m = mouse.get();
    upButton = makeBoxButton(m, 608, 88, 88, 24, tr("上へ"));
    scrollUpButton = makeBoxButton(m, scrollX, listY, 24, 24, "▲");
    scrollDownButton = makeBoxButton(m, scrollX, listY + rows * rowHeight - 24, 24, 24, "▼");
    boardFilterButton = makeBoxButton(m, 224, 424, 224, 24, tr(filterLabel(FileFilter::Board)));
    allFilterButton = makeBoxButton(m, 456, 424, 208, 24, tr(filterLabel(FileFilter::All)));
    confirmButton =
        makeBoxButton(m, 400, 504, 120, 32, tr(mode == Mode::Open ? N_("開く") : N_("保存")));
    cancelButton = makeBoxButton(m, 528, 504, 136, 32, tr("キャンセル"));
    setDescription(scrollUpButton, tr("一覧を一行上へ送ります"));
    setDescription(scrollDownButton, tr("一覧を一行下へ送ります"));
    // The file types' captions fill their boxes: their key is shown in their descriptions.
    setDescription(boardFilterButton, tr("盤面ファイルだけを表示します"));
    setDescription(allFilterButton, tr("すべてのファイルを表示します"));
    // The name field has the keyboard: its Enter confirms and its Escape cancels, and only the
    // keys it does not type (the arrows, Home, End, Tab) reach the rest. ↑ and ↓ move the
    // chosen entry, which scrolls the list; they are the scroll buttons' keys, read below.
    setKey(confirmButton, platform::KeyEnter, "Enter");
    setKey(cancelButton, platform::KeyEscape, "Esc");
    setKey(upButton, platform::KeyLeft, "←");
    setKey(scrollUpButton, 0, "↑");
    setKey(scrollDownButton, 0, "↓");
    for (Button* b : {&boardFilterButton, &allFilterButton}) setKey(*b, 0, "Tab");
    nameField = platform::makeTextField(maxNameLength, false, true);
    platform::activateTextField(nameField);
    std::error_code error;
    fs::path absolute = fs::absolute(startFolder, error);
    enterFolder(error ? startFolder : absolute.lexically_normal());
}

Dialog_FileChooser::~Dialog_FileChooser() {
    platform::deleteTextField(nameField);
}

void Dialog_FileChooser::enterFolder(const fs::path& newFolder) {
    folder = newFolder.lexically_normal();
    // "a/b/" normalises to "a/b/"; keep the folder without its trailing separator.
    if (folder.has_relative_path() && folder.filename().empty()) folder = folder.parent_path();
    scroll = 0;
    selected = -1;
    lastClickRow = -1;
    refresh();
}

void Dialog_FileChooser::refresh() {
    bool failed = false;
    entries = listFolder(folder, filter, &failed);
    if (failed) platform::debugText(tr("エラー"));
    selected = -1;
    scroll = std::clamp(scroll, 0, lastScroll());
}

int Dialog_FileChooser::lastScroll() const {
    return std::max(0, static_cast<int>(entries.size()) - rows);
}

void Dialog_FileChooser::scrollBy(int rowsDown) {
    scroll = std::clamp(scroll + rowsDown, 0, lastScroll());
}

bool Dialog_FileChooser::confirm() {
    if (selected >= 0 && selected < static_cast<int>(entries.size()) && entries[selected].folder) {
        enterFolder(folder / entries[selected].name);
        return false;
    }
    // A name taken from the list is an entry of this folder as the file system spells it, in
    // whatever encoding it was made (a formation copied from another system); only a typed
    // name needs the check that it stays in the folder and is text.
    const bool fromList = selected >= 0 && selected < static_cast<int>(entries.size()) &&
                          platform::textFieldText(nameField) == fieldTextOfSelection;
    const std::string typed =
        fromList ? entries[selected].name : trimmed(platform::textFieldText(nameField));
    if (typed.empty()) return false;
    if (!fromList && !isSafeFileName(typed)) {
        notify(tr("その名前は使えません"));
        return false;
    }
    std::error_code error;
    if (mode == Mode::Open) {
        fs::path candidate = folder / typed;
        if (!fs::is_regular_file(candidate, error) && !fs::path(typed).has_extension()) {
            const fs::path withExtension = folder / withDefaultExtension(typed);
            if (fs::is_regular_file(withExtension, error)) candidate = withExtension;
        }
        if (fs::is_regular_file(candidate, error)) {
            chosenPath = candidate.string();
            return true;
        }
        if (fs::is_directory(candidate, error)) {
            enterFolder(candidate);
            platform::setTextFieldText(nameField, "");
            return false;
        }
        notify(tr("ファイルが見つかりません"));
        return false;
    }
    if (withDefaultExtension(typed).size() > maxFileNameBytes) {
        notify(tr("ファイル名が長すぎます"));
        return false;
    }
    const fs::path target = folder / withDefaultExtension(typed);
    if (fs::is_directory(target, error)) {
        enterFolder(target);
        platform::setTextFieldText(nameField, "");
        return false;
    }
    if (fs::exists(target, error)) {
        const int answer = askYesOrNo(sounds(), tr("ファイルを上書きしますか？"));
        afterNestedDialog();
        if (answer != 1) return false;
    }
    chosenPath = target.string();
    return true;
}

void Dialog_FileChooser::selectEntry(int index) {
    selected = index;
    // The chosen entry is always in sight.
    if (index < scroll) scroll = index;
    if (index >= scroll + rows) scroll = index - rows + 1;
    scroll = std::clamp(scroll, 0, lastScroll());
    const FolderEntry& entry = entries[static_cast<std::size_t>(index)];
    if (!entry.folder) {
        platform::setTextFieldText(nameField, entry.name);
        fieldTextOfSelection = platform::textFieldText(nameField);
    }
}

void Dialog_FileChooser::stepByKeys(platform::KeySet keys) {
    keys &= platform::KeyUp | platform::KeyDown | platform::KeyHome | platform::KeyEnd;
    if (keys == 0) return;
    const int count = static_cast<int>(entries.size());
    if (count == 0) return;
    // With nothing chosen, ↓ takes the first row in sight and ↑ the last.
    int index = selected;
    if (keys & platform::KeyDown) index = selected < 0 ? scroll : selected + 1;
    if (keys & platform::KeyUp)
        index = selected < 0 ? std::min(count, scroll + rows) - 1 : selected - 1;
    if (keys & platform::KeyHome) index = 0;
    if (keys & platform::KeyEnd) index = count - 1;
    index = std::clamp(index, 0, count - 1);
    if (index != selected) selectEntry(index);
}

int Dialog_FileChooser::process() {
    ++frame;
    updateButton(upButton);
    updateButton(scrollUpButton);
    updateButton(scrollDownButton);
    updateButton(boardFilterButton);
    updateButton(allFilterButton);
    updateButton(confirmButton);
    updateButton(cancelButton);

    if (scrollUpButton.clicked) scrollBy(-1);
    if (scrollDownButton.clicked) scrollBy(1);
    if (insideList(*mouse) && mouse->wheel != 0) scrollBy(-mouse->wheel * wheelRows);

    if (upButton.clicked && folder.has_parent_path() && folder.parent_path() != folder) {
        enterFolder(folder.parent_path());
    }
    const platform::KeySet keys = platform::keysPressed();
    stepByKeys(keys);
    if (keys & platform::KeyTab) {
        // Tab takes the other file type.
        filter = filter == FileFilter::Board ? FileFilter::All : FileFilter::Board;
        refresh();
    }
    if (boardFilterButton.clicked && filter != FileFilter::Board) {
        filter = FileFilter::Board;
        refresh();
    }
    if (allFilterButton.clicked && filter != FileFilter::All) {
        filter = FileFilter::All;
        refresh();
    }

    if (mouse->leftFrames == 1 && insideList(*mouse)) {
        const int index = scroll + (mouse->y - listY) / rowHeight;
        if (index < static_cast<int>(entries.size())) {
            const bool doubleClick =
                index == lastClickRow && frame - lastClickFrame <= doubleClickFrames;
            selectEntry(index);
            lastClickRow = index;
            lastClickFrame = frame;
            const FolderEntry entry = entries[index];
            if (doubleClick) {
                if (entry.folder) {
                    enterFolder(folder / entry.name);
                } else if (confirm()) {
                    return 1;
                }
            }
        }
    }

    switch (platform::textFieldState(nameField)) {
    case 1:  // Enter
        platform::activateTextField(nameField);
        if (confirm()) return 1;
        break;
    case 2:  // Escape
        return 2;
    default: break;
    }
    if (confirmButton.clicked && confirm()) return 1;
    if (cancelButton.clicked) return 2;
    return 0;
}

void Dialog_FileChooser::draw() {
    drawFrame(*this);
    platform::drawText(104, 64, tr(FileChooser::title), white);
    platform::drawText(104, 92, fitTextLeft(fillIn(tr("場所: {}"), folder.string()), 496), white);

    const int listBottom = listY + rows * rowHeight;
    platform::setBlend(platform::Blend::Alpha, 128);
    platform::drawBox(listX, listY, listX + listWidth, listBottom, {0, 0, 0}, true);
    platform::setBlend(platform::Blend::None);
    for (int row = 0; row < rows; ++row) {
        const int index = scroll + row;
        if (index >= static_cast<int>(entries.size())) break;
        const int top = listY + row * rowHeight;
        const bool hovered = insideList(*mouse) && (mouse->y - listY) / rowHeight == row;
        if (index == selected) {
            platform::drawBox(listX, top, listX + listWidth, top + rowHeight, selectedColor, true);
        } else if (hovered) {
            platform::setBlend(platform::Blend::Alpha, 64);
            platform::drawBox(listX, top, listX + listWidth, top + rowHeight, white, true);
            platform::setBlend(platform::Blend::None);
        }
        const FolderEntry& entry = entries[index];
        const std::string name = shownName(entry.name);
        const std::string text = entry.folder ? fillIn(tr("[フォルダ] {}"), name) : name;
        platform::drawText(listX + 4, top + 4, fitTextRight(text, listWidth - 8),
                           entry.folder ? folderColor : white);
    }
    if (entries.empty())
        platform::drawText(listX + 4, listY + 4, tr("（ファイルがありません）"), grey);
    platform::drawBox(listX, listY, listX + listWidth, listBottom, white, false);

    // Where the shown rows stand in the whole list.
    const int trackTop = listY + 28, trackBottom = listBottom - 28;
    if (static_cast<int>(entries.size()) > rows) {
        const int trackHeight = trackBottom - trackTop;
        const int total = static_cast<int>(entries.size());
        const int thumbTop = trackTop + trackHeight * scroll / total;
        const int thumbBottom = trackTop + trackHeight * (scroll + rows) / total;
        platform::drawBox(scrollX + 6, thumbTop, scrollX + 18, std::max(thumbBottom, thumbTop + 4),
                          grey, true);
    }

    drawButton(upButton);
    drawButton(scrollUpButton);
    drawButton(scrollDownButton);
    platform::drawText(104, 428, tr("ファイルの種類"), white);
    drawButton(boardFilterButton);
    drawButton(allFilterButton);
    const Button& chosen = filter == FileFilter::Board ? boardFilterButton : allFilterButton;
    platform::drawBox(chosen.x - 2, chosen.y - 2, chosen.x + chosen.width + 2,
                      chosen.y + chosen.height + 2, highlight, false);
    platform::drawBox(chosen.x - 1, chosen.y - 1, chosen.x + chosen.width + 1,
                      chosen.y + chosen.height + 1, highlight, false);

    platform::drawText(104, 460, tr("ファイル名"), white);
    platform::drawBox(nameFieldX, nameFieldY, nameFieldX + nameFieldWidth, nameFieldY + 24,
                      {0, 0, 0}, true);
    platform::drawBox(nameFieldX, nameFieldY, nameFieldX + nameFieldWidth, nameFieldY + 24, white,
                      false);
    // The end of a long name, where the typing goes on, with the caret after it; the caret
    // blinks about twice a second, as in every text field. A name taken from the list shows
    // as the list shows it.
    const int textX = nameFieldX + 4, textY = nameFieldY + 4;
    const std::string shown =
        fitTextLeft(shownName(platform::textFieldText(nameField)), nameFieldWidth - 12);
    platform::drawText(textX, textY, shown, white);
    const long now = platform::ticks();
    platform::requestFrame(int(30 - now % 30));
    if ((now / 30) % 2 == 0) {
        const int caretX = textX + platform::textWidth(shown) + 1;
        platform::drawLine(caretX, textY, caretX, textY + platform::fontHeight() - 1, white);
    }
    drawButton(confirmButton);
    drawButton(cancelButton);
}
