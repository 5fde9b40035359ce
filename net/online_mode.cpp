#include "net/online_mode.h"

#include "app/globals.h"
#include "app/main_menu.h"
#include "formations/board_select.h"
#include "match/main_game.h"
#include "net/dialog_connect.h"
#include "net/dialog_surver.h"
#include "net/handshake.h"
#include "net/net_trace.h"
#include "net/network_wait.h"
#include "net/tcp_peer_link.h"
#include "platform/platform.h"
#include "ui/dialog.h"

const char* const noticeCannotListen = "接続を待てません（ポート11686は使用中です）";

OnlineMode::OnlineMode() : OnlineMode(std::make_shared<LobbyMemory>()) {}

OnlineMode::OnlineMode(std::shared_ptr<LobbyMemory> memory)
    : memory(memory ? std::move(memory) : std::make_shared<LobbyMemory>()) {
    netTraceLine("lobby");
    platform::deleteAllImages();
    logo = platform::loadImage("data/image/kolvaro_logo.png");
    background = platform::loadImage(backgroundImagePath());
    int waitImage = platform::loadImage("data/image/waitconnect.png");
    int connectImage = platform::loadImage("data/image/actconnect.png");
    int backImage = platform::loadImage("data/image/back.png");

    mouse = std::make_unique<MouseState>();
    MouseState* m = mouse.get();
    waitButton = std::make_unique<Button>(makePictureButton(m, 110, 220, 560, 112, waitImage));
    connectButton = std::make_unique<Button>(makePictureButton(m, 110, 348, 560, 112, connectImage));
    backButton = std::make_unique<Button>(makePictureButton(m, 280, 476, 240, 80, backImage));
    setDescription(*waitButton, "他のプレイヤーからの接続を待ちます");
    setDescription(*connectButton, "他のプレイヤーのPCに接続します");
}

OnlineMode::~OnlineMode() = default;

void OnlineMode::update() {
    updateMouse(*mouse);
    updateButton(*waitButton);
    updateButton(*connectButton);
    updateButton(*backButton);
    if (waitButton->clicked) {
        waitForPlayer();
    } else if (connectButton->clicked) {
        connectToPlayer();
    } else if (backButton->clicked) {
        next = new MainMenu();
        finished = true;
    }
}

void OnlineMode::waitForPlayer() {
    std::string path;
    {
        BoardSelect select(path);
        GameLoop* after = runScene(&select);
        delete after;  // the board selection hands back nothing but the path
    }
    if (path.empty() || platform::windowClosed()) return;

    platform::Connection connection = -1;
    {
        Dialog_Surver dialog;
        if (!dialog.listening) {
            showNotice(noticeCannotListen);
            return;
        }
        connection = runDialog(dialog);
    }
    if (connection <= 0) return;

    std::uint8_t byte = firstPlayerByte(platform::randomInt(1));
    platform::sendBytes(connection, &byte, 1);
    netTraceLine("byte " + std::to_string(byte) + " sent");
    PeerSlots slots = waitingSlots(byte, connection);
    next = new MainGame(slots.firstPeer, path, slots.secondPeer,
                        std::make_unique<TcpPeerLink>(connection, false));
    finished = true;
}

void OnlineMode::connectToPlayer() {
    platform::Connection connection = -1;
    {
        Dialog_Connect dialog(memory->lastAddressText);
        connection = runDialog(dialog);
    }
    if (connection <= 0) return;

    auto connectedAt = std::chrono::steady_clock::now();
    WaitEnd end = waitForBytes(connection, 1, firstByteSilence,
                               [this] { drawWaiting("対戦の準備をしています..."); });
    if (end != WaitEnd::Arrived) {
        platform::closeConnection(connection);
        if (end != WaitEnd::WindowClosed) showNotice(noticeConnectionLost);
        return;
    }
    std::uint8_t byte = 0;
    platform::receiveBytes(connection, &byte, 1);
    netTraceLine("byte " + std::to_string(byte) + " received");
    PeerSlots slots = connectingSlots(byte, connection);
    TcpPeerLink::SetupLimits limits;
    limits.whole = std::chrono::duration_cast<std::chrono::milliseconds>(
        setupLimit - (std::chrono::steady_clock::now() - connectedAt));
    auto* game = new MainGame(slots.firstPeer, std::string(), slots.secondPeer,
                              std::make_unique<TcpPeerLink>(connection, true, TcpPeerLink::Notice(), limits));
    finished = true;
    if (game->channel.lastRecorded() == EndOfSetupCode || platform::windowClosed()) {
        next = game;
        return;
    }
    // The setup did not arrive in full (the link has told the player why): back to the lobby,
    // afresh, since the match has replaced this scene's images.
    delete game;
    next = new OnlineMode(memory);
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
    int width = platform::textWidth(text) + 64;
    platform::setBlend(platform::Blend::Alpha, 192);
    platform::drawBox(400 - width / 2, 276, 400 + width / 2, 324, {0, 0, 0}, true);
    platform::setBlend(platform::Blend::None);
    platform::drawText(400 - width / 2 + 32, 292, text, {255, 255, 255});
}
