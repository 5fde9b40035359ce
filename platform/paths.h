#pragma once
// Where the game's files live. Two layouts:
//
//   the run folder: the working directory holds data/ (the pictures and sounds), save/ (the
//     formations), records/ and option.dat. Every path stays relative, as a build's run folder
//     and the tests expect.
//   installed: the pictures and sounds come from <prefix>/share/kolvaro (found from the
//     program's own place, <prefix>/bin/kolvaro); the player's files live in the XDG folders:
//     formations and records under $XDG_DATA_HOME/kolvaro (default ~/.local/share/kolvaro),
//     the settings under $XDG_CONFIG_HOME/kolvaro (default ~/.config/kolvaro). Nothing is
//     written into the install or the working directory.
//
// The layout is chosen once at start-up (the game's entry point) and used by every loader and
// every caller that names a file; until then the run folder's relative paths hold.
// No SDL here, so the command-line tools and the tests use it directly.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// What the choice of layout looks at.
struct PathEnvironment {
    std::filesystem::path workingDirectory;                       // absolute
    std::filesystem::path executable;                             // absolute, empty when unknown
    std::optional<std::string> home, xdgDataHome, xdgConfigHome;  // unset when absent
};

struct Places {
    bool installed = false;
    std::filesystem::path dataRoot = "data";    // holds image/ and sound/
    std::filesystem::path saveFolder = "save";  // the formations
    std::filesystem::path recordsFolder = "records";
    std::filesystem::path settingsFile = "option.dat";
};

// This process: the working directory, /proc/self/exe and the environment.
PathEnvironment currentEnvironment();

// True when `folder` holds the game's pictures and sounds (image/ and sound/ folders); an
// unrelated folder that happens to be called data is not taken for them.
bool holdsGameData(const std::filesystem::path& folder);

// The run folder when the working directory holds the game's data (every path relative, as
// today); otherwise the installed layout with absolute paths. Empty when installed and the
// player's folders cannot be named (no usable HOME and no absolute XDG values). XDG values that
// are empty or relative are ignored, as the XDG base directory rules say.
std::optional<Places> choosePlaces(const PathEnvironment& environment);

// The layout every file name below goes through. Default: the run folder.
void setPlaces(const Places& places);
const Places& places();

// A file of the game's data by its run-folder name: "data/image/back.png" becomes
// <data root>/image/back.png. Any other path is returned as it is.
std::string dataPath(const std::string& runFolderPath);

// The installed game's start: creates the player's folders (save, records, the settings'
// folder), each on its own, and copies the shipped formations of `shipped` into the save folder
// until one copy of them all has completed (a hidden marker in the save folder remembers it;
// after that, a shipped formation the player deleted is not brought back). Does nothing for the
// run folder. False, with every reason in `error` when given, when a folder cannot be made or a
// formation cannot be copied; the folders that could be made are made all the same.
bool preparePlayerFolders(const Places& places, const std::filesystem::path& shipped,
                          std::string* error = nullptr);

// Copies every .board file of `from` into `to` where no file of that name exists there yet:
// a player's own edit of a shipped formation is never overwritten. Returns how many were
// copied; a file that cannot be copied is skipped and named in `error` when given.
int copyMissingFormations(const std::filesystem::path& from, const std::filesystem::path& to,
                          std::string* error = nullptr);

}  // namespace platform
