#pragma once
// FileChooser: the open and save dialogs of the board selection and the editor. One per scene,
// created with it. The dialogs are modal dialogs of our own UI kit: they list folders and the
// files of the chosen type, start in the save folder, and hand back a full path. They never
// change the working directory.

#include <filesystem>
#include <string>

#include "formations/folder_listing.h"
#include "ui/interface_sounds.h"
#include "platform/language.h"

class FileChooser {
public:
    FileChooser();

    static constexpr const char* title = N_("ファイルの選択");
    static constexpr const char* defaultExtension = "board";

    // The type selected when a dialog opens; the last one the player picked is kept, as a
    // platform dialog keeps its filter index.
    FileFilter filter = FileFilter::Board;
    // The interface sounds of the scene that owns the chooser, played by its dialogs; null, silent.
    const InterfaceSounds* sounds = nullptr;
};

// Shows the open dialog. True when the player chose an existing file; `path` then holds its full
// path. `path` is emptied first; a cancelled dialog or a closed window gives false.
bool chooseFileToOpen(FileChooser& chooser, std::string& path);
// Shows the save dialog. True when the player chose a name (".board" appended when typed without
// an extension; replacing an existing file asked first); `path` then holds its full path.
bool chooseFileToSave(FileChooser& chooser, std::string& path);
