// Route requests turned into scenes.

#include "app/scene_routes.h"

#include "app/main_menu.h"
#include "app/option_mode.h"
#include "formations/board_select.h"
#include "formations/edit_mode.h"
#include "match/core/record_error_text.h"
#include "match/main_game.h"
#include "net/online_mode.h"
#include "net/tcp_peer_link.h"
#include "platform/platform.h"
#include "platform/tcp.h"
#include "records/record.h"
#include "records/record_files.h"
#include "replay/records_scene.h"
#include "ui/dialog.h"
#include "platform/language.h"

namespace {

// A match at this PC (or against the computer) from a record's setup and first actions; a record
// that cannot be read is said, and the title comes instead.
std::unique_ptr<GameLoop> makeMatchFromRecord(const RouteRequest& request, Settings& settings,
                                              const InterfaceSounds& sounds) {
    GameRecord source;
    // A record that cannot be read gives no match. The reason is shown in a notice, and a main
    // menu is returned in its place, so the host still gets a scene to run.
    if (auto error = readRecordFile(request.recordFile, source)) {
        showNotice(sounds, fillIn(tr("棋譜を読めません: {}"), recordErrorText(*error)));
        return std::make_unique<MainMenu>(settings, sounds);
    }
    // A negative recordActions means the whole record; otherwise that many of its first actions
    // are taken, for example 12 from a 40-action record.
    const std::size_t count = request.recordActions < 0
                                  ? source.actions.size()
                                  : static_cast<std::size_t>(request.recordActions);
    std::unique_ptr<MainGame> game;
    if (request.computerLevel > 0) {
        // The computer takes the side the player did not: when playerFirst is set, the computer
        // plays second.
        const ComputerSetup computer{request.playerFirst ? SecondSide : FirstSide,
                                     request.computerLevel, request.computerSeed};
        game = std::make_unique<MainGame>(settings, sounds, std::string(), computer,
                                          request.timeControl);
    } else {
        // Both peer slots are -1 and there is no link, so this is a match at this PC. The board
        // file is empty because startFromRecord below supplies the setup.
        game = std::make_unique<MainGame>(settings, sounds, -1, std::string(), -1, nullptr,
                                          request.timeControl);
    }
    game->startFromRecord(source, request.recordFile, count);
    // The request's notice, if any, appears in the match's description bar.
    game->showBarNotice(request.notice);
    return game;
}

std::unique_ptr<GameLoop> makeMatch(const RouteRequest& request, Settings& settings,
                                    const InterfaceSounds& sounds) {
    // A record file takes precedence over every other field of the request, connections included.
    if (!request.recordFile.empty()) return makeMatchFromRecord(request, settings, sounds);
    // The first peer's connection is used when it is set, otherwise the second's. -1 in both means
    // a local match or one against the computer.
    const int connection = request.firstPeer != -1 ? request.firstPeer : request.secondPeer;
    if (connection == -1) {
        std::unique_ptr<MainGame> game;
        if (request.computerLevel > 0) {
            const ComputerSetup computer{request.playerFirst ? SecondSide : FirstSide,
                                         request.computerLevel, request.computerSeed};
            game = std::make_unique<MainGame>(settings, sounds, request.boardFile, computer,
                                              request.timeControl);
        } else {
            game = std::make_unique<MainGame>(settings, sounds, -1, request.boardFile, -1, nullptr,
                                              request.timeControl);
        }
        game->showBarNotice(request.notice);
        return game;
    }
    // Asked before the setup runs: a link that fails during it forgets the address.
    const std::string peer = platform::peerAddress(connection);
    TcpPeerLink::SetupLimits limits;
    // The deadline becomes the time left from now. Worked: a deadline 5 s ahead gives limits.whole
    // of about 5000 ms; without a deadline the limits keep their defaults.
    if (request.setupDeadline)
        limits.whole = std::chrono::duration_cast<std::chrono::milliseconds>(
            *request.setupDeadline - std::chrono::steady_clock::now());
    // The match gets both peer slots exactly as requested, and a link over whichever connection
    // was chosen above.
    auto game = std::make_unique<MainGame>(
        settings, sounds, request.firstPeer, request.boardFile, request.secondPeer,
        std::make_unique<TcpPeerLink>(connection, request.connecting, TcpPeerLink::Notice{},
                                      limits));
    game->setPeerAddress(peer);
    // Should the setup not arrive in full, the scene goes back to a lobby with this address.
    game->setLobbyAddress(request.lobbyAddress);
    return game;
}

// The records list of the working directory; a match against the computer from a record asks
// its side and level with the title's dialog.
std::unique_ptr<GameLoop> makeRecords(Settings& settings, const InterfaceSounds& sounds) {
    // The dialog callback captures pointers to the program's settings and sounds. These outlive
    // every scene made here, so the callback stays valid for as long as the records scene can call
    // it.
    Settings* program = &settings;
    const InterfaceSounds* interface = &sounds;
    return std::make_unique<RecordsScene>(settings, sounds, recordsFolder(), [program, interface] {
        return askComputerOpponent(*program, *interface);
    });
}

}  // namespace

std::unique_ptr<GameLoop> makeScene(const RouteRequest& request, Settings& settings,
                                    const InterfaceSounds& sounds,
                                    const std::shared_ptr<LobbyMemory>& lobby) {
    switch (request.route) {
    // There is no scene for Back. The host then ends the asking scene.
    case Route::Back: return nullptr;
    case Route::Title: {
        // The title's notice, such as a failed save of the settings, is shown on the new menu.
        auto menu = std::make_unique<MainMenu>(settings, sounds);
        menu->showNotice(request.notice);
        return menu;
    }
    case Route::Options: return std::make_unique<OptionMode>(settings, sounds);
    case Route::Editor: return std::make_unique<EditMode>(settings, sounds);
    case Route::OnlineLobby:
        // A shared lobby memory is reused, so the last checked address carries across lobbies.
        // Without one, each lobby gets a fresh memory seeded with the request's address.
        return std::make_unique<OnlineMode>(
            settings, sounds,
            lobby ? lobby : std::make_shared<LobbyMemory>(LobbyMemory{request.lobbyAddress}));
    case Route::BoardSelect:
        // Without a chosen path there is nothing to select from, so no scene is made. The host
        // then ends the asking scene, as it does for Back.
        if (!request.chosenPath) return nullptr;
        return std::make_unique<BoardSelect>(*request.chosenPath, settings, sounds,
                                             request.chosenTimeControl);
    case Route::Match: return makeMatch(request, settings, sounds);
    case Route::Records: return makeRecords(settings, sounds);
    }
    // Any route value that no case above names makes no scene.
    return nullptr;
}
