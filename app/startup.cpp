// The command line, the choice of where files live, start-up in its fixed order, the top-level loop
// that hands over from scene to scene, and shutdown. The scene host owns every scene and destroys
// each exactly once.

#include "app/startup.h"

#include <fstream>
#include <iterator>

#include "app/option_file.h"
#include "app/scene_host.h"
#include "app/scene_routes.h"
#include "net/online_mode.h"
#include "platform/language.h"
#include "platform/message_catalog.h"
#include "records/record_files.h"

#ifndef KOLVARO_VERSION
#define KOLVARO_VERSION "unknown"
#endif

namespace fs = std::filesystem;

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

// The reason the game cannot start, in the language the system asks for (the player's settings
// are not read yet): `japanese` with its "{}" filled by `values`, or its English from the
// catalog beside the game's data. Where that catalog cannot be read (the data itself is
// missing), the English of standard error stands instead.
std::string startFailureText(const char* japanese, std::initializer_list<std::string> values,
                             const std::string& english, const fs::path& dataRoot) {
    std::string text = japanese;
    if (platform::languageFromEnvironment() == platform::Language::English) {
        std::ifstream in(dataRoot / "locale/en/kolvaro.mo", std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        const auto catalog = platform::MessageCatalog::parse(bytes);
        const std::string* translated = catalog ? catalog->find(japanese) : nullptr;
        if (!translated) return english;
        text = *translated;
    }
    for (const std::string& value : values) text = fillIn(std::move(text), value);
    return text;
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

bool settleFilePlaces(const platform::PathEnvironment& environment, std::ostream& err,
                      std::string* shown) {
    const std::optional<platform::Places> places = platform::choosePlaces(environment);
    // Without places the game runs as installed (a run folder needs no HOME): its data sits
    // beside its program.
    const fs::path dataRoot =
        places ? places->dataRoot
               : environment.executable.parent_path().parent_path() / "share" / "kolvaro";
    // Standard error keeps its English; the window speaks the player's language.
    auto refuse = [&](const std::string& english, const char* japanese,
                      std::initializer_list<std::string> values) {
        err << english << "\n";
        if (shown) *shown = startFailureText(japanese, values, english, dataRoot);
        return false;
    };
    if (!places)
        return refuse(
            "no folder for the player's files: set HOME (or XDG_DATA_HOME and "
            "XDG_CONFIG_HOME) to an absolute path",
            N_("プレイヤーのファイルを置くフォルダがありません。HOME（または "
               "XDG_DATA_HOME と XDG_CONFIG_HOME）を絶対パスにしてください"),
            {});
    if (places->installed && !platform::holdsGameData(places->dataRoot)) {
        const std::string here = (environment.workingDirectory / "data").string();
        return refuse("cannot find the game's pictures and sounds: neither " + here + " nor " +
                          places->dataRoot.string() + " holds them",
                      N_("ゲームの画像と音が見つかりません。{} にも {} にもありません"),
                      {here, places->dataRoot.string()});
    }
    platform::setPlaces(*places);
    if (places->installed) setRecordsFolder(places->recordsFolder);
    std::string error;
    if (!platform::preparePlayerFolders(*places, places->dataRoot / "formations", &error)) {
        // The game runs without the shipped formations, but not without a folder to save in.
        std::error_code ec;
        if (!std::filesystem::is_directory(places->saveFolder, ec))
            return refuse(error, N_("プレイヤーのファイルを置くフォルダ {} を作れません"),
                          {places->saveFolder.string()});
        err << error << "\n";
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
