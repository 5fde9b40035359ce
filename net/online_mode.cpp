/*
 * The lobby scene: each update polls the wait, connect and back buttons, and a click starts one of
 * two paths that either ask the host for a Match route or return with the lobby as it was. Waiting
 * picks a formation file, listens through a modal dialog, then draws who moves first and sends
 * that as one byte. Connecting dials through a dialog, waits for that byte while redrawing the
 * lobby, and asks for a match that receives the setup under a deadline. The shared LobbyMemory
 * passes the last address text into that route.
 */
#include "net/online_mode.h"

#include "net/dialog_connect.h"
#include "net/dialog_surver.h"
#include "net/handshake.h"
#include "net/net_trace.h"
#include "net/network_wait.h"
#include "net/tcp_peer_link.h"
#include "platform/platform.h"
#include "ui/dialog.h"
#include "platform/language.h"

// Only marked here; it is translated where it is shown, through tr.
const char* const noticeCannotListen = N_("接続を待てません（ポート11686は使用中です）");

namespace {

// A match over `slots`' connection; the connecting PC receives the setup, the waiting PC sends
// it from `boardFile`.
RouteRequest matchRoute(const PeerSlots& slots, const std::string& boardFile, bool connecting) {
    RouteRequest match{Route::Match};
    match.firstPeer = slots.firstPeer;
    match.secondPeer = slots.secondPeer;
    match.boardFile = boardFile;
    match.connecting = connecting;
    return match;
}

}  // namespace

OnlineMode::OnlineMode(const Settings& settings, const InterfaceSounds& sounds_,
                       std::shared_ptr<LobbyMemory> memory)
    : sounds(sounds_), memory(memory ? std::move(memory) : std::make_shared<LobbyMemory>()) {
    netTraceLine("lobby");
    logo = images.load("data/image/kolvaro_logo.png");
    background = images.load(backgroundImagePath(settings));
    int waitImage = images.load("data/image/waitconnect.png");
    int connectImage = images.load("data/image/actconnect.png");
    int backImage = images.load("data/image/back.png");

    // The mouse is made first because every button keeps the pointer `m` to it.
    mouse = std::make_unique<MouseState>();
    mouse->sounds = &sounds;
    MouseState* m = mouse.get();
    waitButton = std::make_unique<Button>(makePictureButton(m, 110, 220, 560, 112, waitImage));
    connectButton =
        std::make_unique<Button>(makePictureButton(m, 110, 348, 560, 112, connectImage));
    backButton = std::make_unique<Button>(makePictureButton(m, 280, 476, 240, 80, backImage));
    setDescription(*waitButton, tr("他のプレイヤーからの接続を待ちます"));
    setDescription(*connectButton, tr("他のプレイヤーのPCに接続します"));
    setKey(*waitButton, platform::letterKey('w'), "W");
    setKey(*connectButton, platform::letterKey('c'), "C");
    setKey(*backButton, platform::KeyEscape, "Esc");
}

OnlineMode::~OnlineMode() = default;

void OnlineMode::update() {
    updateMouse(*mouse);
    updateButton(*waitButton);
    updateButton(*connectButton);
    updateButton(*backButton);
    // At most one click is acted on per update, in the order wait, connect, back.
    if (waitButton->clicked) {
        waitForPlayer();
    } else if (connectButton->clicked) {
        connectToPlayer();
    } else if (backButton->clicked) {
        goTo(Route::Title);
    }
}

void OnlineMode::waitForPlayer() {
    const std::string path = chooseFormation();
    // An empty path means no formation was chosen; nothing has been opened yet.
    if (path.empty()) return;

    platform::Connection connection = -1;
    {
        Dialog_Surver dialog(sounds);
        if (!dialog.listening) {
            showNotice(sounds, tr(noticeCannotListen));
            return;
        }
        netTraceLine("listening");
        connection = runDialog(dialog);
    }
    // Zero or less means the dialog ended without a connection.
    if (connection <= 0) return;

    // The waiting PC decides the order; the same byte picks the slots here through waitingSlots
    // and at the other PC through connectingSlots.
    std::uint8_t byte = firstPlayerByte(platform::randomInt(1));
    platform::sendBytes(connection, &byte, 1);
    netTraceLine("byte " + std::to_string(byte) + " sent");
    goTo(matchRoute(waitingSlots(byte, connection), path, false));
}

void OnlineMode::connectToPlayer() {
    platform::Connection connection = -1;
    {
        Dialog_Connect dialog(sounds, memory->lastAddressText);
        connection = runDialog(dialog);
    }
    if (connection <= 0) return;

    // Taken before the byte wait, so that wait (up to firstByteSilence) counts against setupLimit.
    auto connectedAt = std::chrono::steady_clock::now();
    WaitEnd end = waitForBytes(connection, 1, firstByteSilence,
                               [this] { drawWaiting(tr("対戦の準備をしています...")); });
    if (end != WaitEnd::Arrived) {
        platform::closeConnection(connection);
        // A closed window gets no notice, only the closed connection.
        if (end != WaitEnd::WindowClosed) showNotice(sounds, tr(noticeConnectionLost));
        return;
    }
    std::uint8_t byte = 0;
    platform::receiveBytes(connection, &byte, 1);
    netTraceLine("byte " + std::to_string(byte) + " received");
    // Should the setup not arrive in full, the host gives a fresh lobby, with this one's memory,
    // instead of the match.
    RouteRequest match = matchRoute(connectingSlots(byte, connection), std::string(), true);
    match.setupDeadline = connectedAt + setupLimit;
    match.lobbyAddress = memory->lastAddressText;
    goTo(std::move(match));
}

void OnlineMode::draw() {
    platform::clearScreen();
    platform::drawImage(0, 0, background, false);
    platform::drawImage(0, 32, logo, true);
    drawButton(*waitButton);
    drawButton(*connectButton);
    drawButton(*backButton);
}

void OnlineMode::drawWaiting(const std::string& text) {
    draw();
    // 32 pixels of padding on each side; a 200-pixel text gives width 264, a box from x 268 to 532
    // and the text at x 300.
    int width = platform::textWidth(text) + 64;
    platform::setBlend(platform::Blend::Alpha, 192);
    platform::drawBox(400 - width / 2, 276, 400 + width / 2, 324, {0, 0, 0}, true);
    // Reset so the text and later frames are drawn unblended.
    platform::setBlend(platform::Blend::None);
    platform::drawText(400 - width / 2 + 32, 292, text, {255, 255, 255});
}
