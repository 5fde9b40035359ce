/*
 * Runs the editor's modal file dialog in open or save mode through one helper. It hands the dialog
 * the chooser's sounds, or silent ones, and keeps the file type picked between runs.
 */
#include "formations/file_chooser.h"

#include "formations/file_dialog.h"
#include "ui/dialog.h"

FileChooser::FileChooser() = default;

namespace {

// Runs one dialog from the default folder; the working directory is only read, never moved.
bool runChooser(FileChooser& chooser, Dialog_FileChooser::Mode mode, std::string& path) {
    path.clear();
    Dialog_FileChooser dialog(chooser.sounds ? *chooser.sounds : silentSounds(), mode,
                              defaultDialogFolder(), chooser.filter);
    const int result = runDialog(dialog);
    // Copied back even on cancel, so the next dialog opens on the type last picked.
    chooser.filter = dialog.filter;
    if (result != 1 || dialog.chosenPath.empty()) return false;
    path = dialog.chosenPath;
    return true;
}

}  // namespace

bool chooseFileToOpen(FileChooser& chooser, std::string& path) {
    return runChooser(chooser, Dialog_FileChooser::Mode::Open, path);
}

bool chooseFileToSave(FileChooser& chooser, std::string& path) {
    return runChooser(chooser, Dialog_FileChooser::Mode::Save, path);
}
