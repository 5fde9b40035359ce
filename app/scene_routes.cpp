// Route requests turned into scenes.

#include "app/scene_routes.h"

#include "app/main_menu.h"
#include "app/option_mode.h"
#include "formations/board_select.h"
#include "formations/edit_mode.h"
#include "match/main_game.h"
#include "net/online_mode.h"
#include "net/tcp_peer_link.h"
#include "platform/platform.h"
#include "replay/records_scene.h"
#include "ui/dialog.h"

namespace {

std::unique_ptr<GameLoop> makeMatch(const RouteRequest& request, const Settings& settings,
                                    const InterfaceSounds& sounds,
                                    const std::shared_ptr<LobbyMemory>& lobby) {
    const int connection = request.firstPeer != -1 ? request.firstPeer : request.secondPeer;
    if (connection == -1 && request.computerLevel > 0) {
        const ComputerSetup computer{request.playerFirst ? SecondSide : FirstSide,
                                     request.computerLevel, request.computerSeed};
        return std::make_unique<MainGame>(settings, sounds, request.boardFile, computer);
    }
    if (connection == -1)
        return std::make_unique<MainGame>(settings, sounds, -1, request.boardFile, -1);
    TcpPeerLink::SetupLimits limits;
    if (request.setupDeadline)
        limits.whole = std::chrono::duration_cast<std::chrono::milliseconds>(
            *request.setupDeadline - std::chrono::steady_clock::now());
    // The link's notices are the interface's, with its sounds.
    TcpPeerLink::Notice notice = [&sounds](const std::string& text) { showNotice(sounds, text); };
    auto game = std::make_unique<MainGame>(
        settings, sounds, request.firstPeer, request.boardFile, request.secondPeer,
        std::make_unique<TcpPeerLink>(connection, request.connecting, std::move(notice), limits));
    if (request.connecting && game->channel.lastRecorded() != EndOfSetupCode &&
        !platform::windowClosed())
        return std::make_unique<OnlineMode>(
            settings, sounds,
            lobby ? lobby : std::make_shared<LobbyMemory>(LobbyMemory{request.lobbyAddress}));
    return game;
}

// The records list of the working directory; a match against the computer from a record asks
// its side and level with the title's dialog.
std::unique_ptr<GameLoop> makeRecords(Settings& settings, const InterfaceSounds& sounds) {
    std::error_code error;
    std::filesystem::path here = std::filesystem::current_path(error);
    if (error) here = ".";
    Settings* program = &settings;
    const InterfaceSounds* interface = &sounds;
    return std::make_unique<RecordsScene>(
        settings, sounds, recordsFolderOf(here),
        [program, interface] { return askComputerOpponent(*program, *interface); });
}

}  // namespace

std::unique_ptr<GameLoop> makeScene(const RouteRequest& request, Settings& settings,
                                    const InterfaceSounds& sounds,
                                    const std::shared_ptr<LobbyMemory>& lobby) {
    switch (request.route) {
    case Route::Back: return nullptr;
    case Route::Title: return std::make_unique<MainMenu>(settings, sounds);
    case Route::Options: return std::make_unique<OptionMode>(settings, sounds);
    case Route::Editor: return std::make_unique<EditMode>(settings, sounds);
    case Route::OnlineLobby: return std::make_unique<OnlineMode>(settings, sounds, lobby);
    case Route::BoardSelect:
        if (!request.chosenPath) return nullptr;
        return std::make_unique<BoardSelect>(*request.chosenPath, settings, sounds);
    case Route::Match: return makeMatch(request, settings, sounds, lobby);
    case Route::Records: return makeRecords(settings, sounds);
    }
    return nullptr;
}
