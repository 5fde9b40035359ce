// The command line, the choice of where files live, start-up in its fixed order, the top-level loop
// that hands over from scene to scene, and shutdown. The scene host owns every scene and destroys
// each exactly once.

#include "app/startup.h"

#include "app/option_file.h"
#include "app/scene_host.h"
#include "app/scene_routes.h"
#include "net/online_mode.h"
#include "platform/language.h"
#include "records/record_files.h"

#ifndef KOLVARO_VERSION
#define KOLVARO_VERSION "unknown"
#endif

namespace {

void usage(std::ostream& stream) {
    stream << "usage: kolvaro [--help | --version]\n"
              "\n"
              "A two-player board game for one screen, two screens over the network or against\n"
              "the computer. Started without options it opens its window.\n"
              "\n"
              "  --help     show this help and exit\n"
              "  --version  show the version and exit\n";
}

}  // namespace

std::optional<int> handleCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                                     std::ostream& err) {
    if (arguments.empty()) return std::nullopt;
    if (arguments.size() == 1 && arguments[0] == "--help") {
        usage(out);
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        out << "kolvaro " << KOLVARO_VERSION << "\n";
        return 0;
    }
    bool known = arguments[0] == "--help" || arguments[0] == "--version";
    err << "kolvaro: " << (known ? "too many arguments" : "unknown argument '" + arguments[0] + "'")
        << "\n";
    usage(err);
    return 2;
}

bool settleFilePlaces(const platform::PathEnvironment& environment, std::ostream& err) {
    const std::optional<platform::Places> places = platform::choosePlaces(environment);
    if (!places) {
        err << "no folder for the player's files: set HOME (or XDG_DATA_HOME and "
               "XDG_CONFIG_HOME) to an absolute path\n";
        return false;
    }
    if (places->installed && !platform::holdsGameData(places->dataRoot)) {
        err << "cannot find the game's pictures and sounds: neither "
            << (environment.workingDirectory / "data").string() << " nor "
            << places->dataRoot.string() << " holds them\n";
        return false;
    }
    platform::setPlaces(*places);
    if (places->installed) setRecordsFolder(places->recordsFolder);
    std::string error;
    if (!platform::preparePlayerFolders(*places, places->dataRoot / "formations", &error)) {
        err << error << "\n";
        // The game runs without the shipped formations, but not without a folder to save in.
        std::error_code ec;
        if (!std::filesystem::is_directory(places->saveFolder, ec)) return false;
    }
    return true;
}

int runGame(const platform::Options& options, const std::function<void()>& afterStart,
            const std::string& placesProblem) {
    // The window title, its size, resizing with a scaled picture, running while inactive and a
    // second copy beside this one are all settled inside init().
    if (!platform::init(options)) return -1;
    // The language is the process's; a run leaves it as it found it (tests run several games).
    const platform::Language languageBefore = platform::language();
    {
        // Owned here for the whole run and handed to the scenes that need them.
        const InterfaceSounds sounds = loadInterfaceSounds();
        Settings settings;
        const std::string settingsError = loadSettings(settings, sounds);
        platform::setLanguage(startLanguage(settings));
        // What went wrong with the player's files is said on the title, in the language just
        // chosen: a folder or formation first (often the cause of the rest), else settings that
        // could not be stored, which hold for this run.
        RouteRequest first{Route::Title};
        if (!placesProblem.empty())
            first.notice = tr("ファイルを用意できません: ") + placesProblem;
        else if (!settingsError.empty())
            first.notice = settingsFailureNotice(settingsError);
        // What the online lobby remembers from one visit to the next.
        const auto lobby = std::make_shared<LobbyMemory>();
        if (afterStart) afterStart();

        SceneHost host([&](const RouteRequest& request) {
            return makeScene(request, settings, sounds, lobby);
        });
        host.run(first);
    }
    platform::shutdown();
    platform::setLanguage(languageBefore);
    return 0;
}
