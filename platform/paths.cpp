// Choosing between the run folder and the installed layout, and naming files through it.

#include "platform/paths.h"

#include "platform/whole_file.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

Places& current() {
    static Places places;
    return places;
}

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

// An XDG value counts only when it is an absolute path; otherwise HOME and the default below it.
std::optional<fs::path> xdgFolder(const std::optional<std::string>& value,
                                  const std::optional<std::string>& home, const char* underHome) {
    if (value && !value->empty() && fs::path(*value).is_absolute()) return fs::path(*value);
    if (home && !home->empty() && fs::path(*home).is_absolute()) return fs::path(*home) / underHome;
    return std::nullopt;
}

// Adds `text` to what `error` reports, after anything noted before.
void note(std::string* error, const std::string& text) {
    if (error) *error += (error->empty() ? "" : "; ") + text;
}

// In the save folder once every shipped formation has been copied there; hidden from the file
// lists.
constexpr const char* shippedCopiedMarker = ".shipped-formations-copied";

}  // namespace

PathEnvironment currentEnvironment() {
    PathEnvironment environment;
    std::error_code ec;
    environment.workingDirectory = fs::current_path(ec);
    environment.executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec) environment.executable.clear();
    environment.home = variable("HOME");
    environment.xdgDataHome = variable("XDG_DATA_HOME");
    environment.xdgConfigHome = variable("XDG_CONFIG_HOME");
    return environment;
}

bool holdsGameData(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder / "image", ec) && fs::is_directory(folder / "sound", ec);
}

std::optional<Places> choosePlaces(const PathEnvironment& environment) {
    if (holdsGameData(environment.workingDirectory / "data")) return Places{};
    const std::optional<fs::path> data =
        xdgFolder(environment.xdgDataHome, environment.home, ".local/share");
    const std::optional<fs::path> config =
        xdgFolder(environment.xdgConfigHome, environment.home, ".config");
    if (!data || !config) return std::nullopt;
    Places places;
    places.installed = true;
    places.dataRoot = (environment.executable.parent_path().parent_path() / "share" / "kolvaro")
                          .lexically_normal();
    places.saveFolder = *data / "kolvaro" / "save";
    places.recordsFolder = *data / "kolvaro" / "records";
    places.settingsFile = *config / "kolvaro" / "option.dat";
    return places;
}

void setPlaces(const Places& places) {
    current() = places;
}

const Places& places() {
    return current();
}

std::string dataPath(const std::string& runFolderPath) {
    static const std::string prefix = "data/";
    if (runFolderPath.compare(0, prefix.size(), prefix) != 0) return runFolderPath;
    return (current().dataRoot / runFolderPath.substr(prefix.size())).string();
}

int copyMissingFormations(const fs::path& from, const fs::path& to, std::string* error) {
    int copied = 0;
    std::error_code ec;
    fs::directory_iterator it(from, ec);
    if (ec) {
        note(error, "cannot read " + from.string() + ": " + ec.message());
        return 0;
    }
    for (const fs::directory_entry& entry : it) {
        if (entry.path().extension() != ".board" || !entry.is_regular_file(ec)) continue;
        const fs::path target = to / entry.path().filename();
        // copy_file with skip_existing never replaces a file, even one made in between.
        if (fs::copy_file(entry.path(), target, fs::copy_options::skip_existing, ec)) {
            ++copied;
        } else if (ec) {
            note(error, "cannot copy " + entry.path().string() + ": " + ec.message());
        }
    }
    return copied;
}

bool preparePlayerFolders(const Places& places, const fs::path& shipped, std::string* error) {
    if (!places.installed) return true;
    bool complete = true;
    // Each folder on its own: one that cannot be made costs only what it would hold.
    for (const fs::path& folder :
         {places.saveFolder, places.recordsFolder, places.settingsFile.parent_path()}) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            note(error, "cannot create " + folder.string() + ": " + ec.message());
            complete = false;
        }
    }
    std::error_code ec;
    if (!fs::is_directory(places.saveFolder, ec)) return false;
    // The marker is written only after a copy that missed nothing, so a start that failed half
    // way is made good by the next one; once it is there, a formation the player deleted stays
    // deleted.
    const fs::path marker = places.saveFolder / shippedCopiedMarker;
    if (fs::exists(fs::symlink_status(marker, ec))) return complete;
    std::string copyError;
    copyMissingFormations(shipped, places.saveFolder, &copyError);
    if (!copyError.empty()) {
        note(error, copyError);
        return false;
    }
    std::string markerError;
    if (!writeFileWhole(marker, {}, &markerError)) {
        note(error, markerError);
        return false;
    }
    return complete;
}

}  // namespace platform
