#pragma once
// Looking into folders for the file dialogs and the board selection, and the rules for the file
// names a player may type. No window, no drawing: the dialogs and tests call these directly.
// Every path is absolute or relative to the working directory, which nothing here changes.

#include <filesystem>
#include <string>
#include <vector>

// The file types a file dialog offers; the first is preselected.
enum class FileFilter { Board, All };

// "盤面ファイル(*.board)" or "すべてのファイル(*.*)", untranslated (shown through tr()).
const char* filterLabel(FileFilter filter);

struct FolderEntry {
    std::string name;  // file or folder name as the file system spells it (UTF-8 as a rule)
    bool folder = false;
};

// The folders and the files matching the filter in `folder`: folders first, each group sorted by
// name. Names starting with "." are hidden. `failed` (when given) tells whether the folder could
// not be read completely; what was read before the failure is still returned.
std::vector<FolderEntry> listFolder(const std::filesystem::path& folder, FileFilter filter,
                                    bool* failed = nullptr);

// True when the name ends with ".board", in any case (the match a Windows-style "*.board"
// search makes).
bool hasBoardExtension(const std::string& name);

// The names of the formation files in `folder`, sorted by name, so pages stay stable from one
// listing to the next. Empty when the folder is missing. `failed` as for listFolder.
std::vector<std::string> listBoardFiles(const std::filesystem::path& folder,
                                        bool* failed = nullptr);

// The caption of a formation file: its name cut before the first ".board" ("a.board.board"
// shows as "a"); the whole name when that would leave nothing or there is no ".board".
std::string boardCaption(const std::string& fileName);

// True for a name that can only mean a file directly inside the chosen folder: not empty, not
// "." or "..", no path separator ('/' or '\\'), no control character, valid UTF-8.
bool isSafeFileName(const std::string& name);

// The name as the lists show it: each byte that is not part of a well-formed UTF-8 character
// (a name made on a system with another encoding) becomes "?". Only for showing: files are
// always opened by their real name.
std::string shownName(const std::string& name);

// The longest file name the file systems take, in bytes of UTF-8, extension included.
constexpr std::size_t maxFileNameBytes = 255;

// The name with ".board" appended when it has no extension of its own ("陣形" → "陣形.board";
// "陣形.txt" stays as typed).
std::string withDefaultExtension(const std::string& name);

// The folder a file dialog starts in: the formations' folder (platform::places(): "save" under
// the working directory, or the player's own when installed), or the working directory itself
// when there is no such folder. Absolute.
std::filesystem::path defaultDialogFolder();

// The save folder under a given working directory ("<dir>/save").
std::filesystem::path saveFolderOf(const std::filesystem::path& workingDirectory);
