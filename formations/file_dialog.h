#pragma once
// Dialog_FileChooser: the modal dialog behind chooseFileToOpen and chooseFileToSave. A list of
// folders and files with a way up, two file types, a name field and the confirm and cancel
// buttons. Result of process(): 1 chosen (see `chosenPath`), 2 cancelled. Keys: ↑ ↓ Home End
// choose an entry, Enter confirms (a chosen folder is entered), Escape cancels, ← goes up a
// folder and Tab switches the file type; every other key types into the name field.

#include <filesystem>
#include <string>
#include <vector>

#include "formations/folder_listing.h"
#include "platform/platform.h"
#include "ui/dialog.h"

class Dialog_FileChooser : public Dialog {
public:
    enum class Mode { Open, Save };

    // Layout of the dialog, in screen pixels.
    static constexpr int boxX = 80, boxY = 40, boxWidth = 640, boxHeight = 520;
    static constexpr int listX = 104, listY = 120, listWidth = 560, rowHeight = 24, rows = 12;
    static constexpr int scrollX = 672;

    Dialog_FileChooser(const InterfaceSounds& sounds, Mode mode,
                       const std::filesystem::path& folder, FileFilter filter);
    ~Dialog_FileChooser() override;
    int process() override;
    void draw() override;

    // Shows another folder (from its top, nothing selected).
    void enterFolder(const std::filesystem::path& folder);
    // Lists the current folder again with the current filter.
    void refresh();
    // What the confirm button does: enter a selected folder, or check the typed name and, when
    // it will do, set chosenPath. True when the dialog is done.
    bool confirm();
    void scrollBy(int rowsDown);
    // Chooses entry `index` as a click does (a file's name goes into the field) and scrolls it
    // into sight.
    void selectEntry(int index);
    // ↑ ↓ Home End among `keys`: the next, previous, first or last entry.
    void stepByKeys(platform::KeySet keys);
    void afterNestedDialog();
    // Shows a notice over the dialog and remembers its text.
    void notify(const std::string& text);
    int lastScroll() const;

    Mode mode;
    std::filesystem::path folder;  // absolute
    FileFilter filter;
    std::vector<FolderEntry> entries;
    int scroll = 0;     // first listed row
    int selected = -1;  // index into entries, -1 none
    long frame = 0;     // frames this dialog has run, for double clicks
    long lastClickFrame = -100;
    int lastClickRow = -1;
    std::string fieldTextOfSelection;  // the field's text right after a file was picked
    std::string chosenPath;
    std::string lastNotice;  // the text of the last notice shown, empty before any
    platform::TextField nameField = -1;

    Button upButton, scrollUpButton, scrollDownButton, boardFilterButton, allFilterButton;
    Button confirmButton, cancelButton;
};
