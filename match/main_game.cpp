#include "match/main_game.h"

#include "match/board_draw.h"
#include "formations/hand_panel_draw.h"
#include "match/turn_flow.h"
#include "platform/platform.h"
#include "ui/dialog.h"
#include "platform/language.h"

MainGame::MainGame(const Settings& settings_, const InterfaceSounds& sounds_, int firstPeer,
                   const std::string& boardFile, int secondPeer, std::unique_ptr<PeerLink> link_)
    : settings(settings_),
      sounds(sounds_),
      link(std::move(link_)),
      board(&channel, &mouse, &hooks),
      channel(board.pos, &board) {
    mouse.sounds = &sounds;
    hooks.settings = &settings;
    hooks.sounds = &sounds;
    channel.firstPeer = firstPeer;
    channel.secondPeer = secondPeer;
    channel.link = link.get();
    hooks.board = &board;
    loadMatchImages(board, images, settings);

    // Only the PC whose player moves second sees the board turned round.
    if (firstPeer != -1 && secondPeer == -1) board.flipped = 1;
    connectNotice = 0;
    if (firstPeer != -1) connectNotice = 2;
    if (secondPeer != -1) connectNotice = 1;

    if (!boardFile.empty()) {
        const SetupStatus status =
            channel.loadSetup(boardFile, [] { return !platform::windowClosed(); });
        if (status == SetupStatus::CannotOpen) platform::debugText("error!");
    } else if (link) {
        receiveSetupFromPeer(channel);
    }

    titleButton = makePictureButton(&mouse, 688, 536, 112, 56, images.load("data/image/title.png"));
    setDescription(titleButton, tr("タイトル画面に戻ります"));
    if (firstPeer == -1 && secondPeer == -1) {
        engine = std::make_unique<MatchEngine>();
        hintButton =
            makePictureButton(&mouse, 688, 472, 112, 56, images.load("data/image/hint.png"));
        setDescription(hintButton, tr("コンピュータが次の一手を提案します"));
    }
}

MainGame::MainGame(const Settings& settings_, const InterfaceSounds& sounds_,
                   const std::string& boardFile, const ComputerSetup& computer)
    : MainGame(settings_, sounds_, -1, boardFile, -1) {
    engine->playComputer(computer);
    channel.computerSide = computer.side;
    // As online, the player who moves second sees the board turned round.
    board.flipped = computer.side == FirstSide ? 1 : 0;
}

MainGame::~MainGame() = default;

const char* const computerStuckText = N_("コンピュータは指せる手がありません");

void loadMatchImages(MatchBoard& board, platform::ImageSet& images, const Settings& settings) {
    board.effectImage1 = images.load("data/image/effect01.png");
    board.effectImage2 = images.load("data/image/effect02.png");
    board.boardFore = images.load("data/image/board_fore.png");
    board.boardBack = images.load("data/image/board_back.png");
    board.background = images.load(backgroundImagePath(settings));
    board.pieceSprites = images.loadCells("data/image/koma.png", 8, 6, 64, 64);
    loadHandPanelImages(board.handFirst, images);
    loadHandPanelImages(board.handSecond, images);
}

void receiveSetupFromPeer(ActionChannel& channel) {
    while (platform::processMessages()) {
        if (channel.pollPeer() == 1) return;
        if (channel.firstPeer == -1 && channel.secondPeer == -1) break;
        // The previous scene's last picture stays up while the setup arrives.
        platform::present();
    }
    // The peer went away (or the window closed) before the end marker: what was placed stands.
    channel.endSetupWithoutMarker();
}

void MainGame::update() {
    updateMouse(mouse);
    updateBoard(board);
    if (engine) {
        hintButton.enabled = engine->mayHint(board);
        updateButton(hintButton);
        if (hintButton.clicked) engine->startHint(board);
        if (engine->update(board) == MatchEngine::Event::NoAction)
            hooks.showNotice(tr(computerStuckText));
    }
    updateButton(titleButton);
    const bool leave = titleButton.clicked && askYesOrNo(sounds, tr("タイトルに戻りますか？")) == 1;
    // The window may have been closed inside any dialog above: no search may outlive the scene's
    // last frame.
    if (engine && (leave || platform::windowClosed())) engine->stop();
    if (leave) {
        if (link) link->close(channel);
        channel.firstPeer = -1;
        channel.secondPeer = -1;
        goTo(Route::Title);
    }
}

void MainGame::draw() {
    platform::clearScreen();
    drawBoard(board);
    if (engine) drawButton(hintButton);
    drawButton(titleButton);
    const std::string thinking = thinkingText();
    // A hovered button's own description takes the bar.
    if (!thinking.empty() && titleButton.hover == 0 && hintButton.hover == 0)
        drawDescriptionBar(thinking);
    if (connectNotice == 1 || connectNotice == 2) {
        showNotice(sounds, tr("接続しました"));
        showNotice(sounds,
                   tr(connectNotice == 1 ? N_("あなたは先攻です") : N_("あなたは後攻です")));
    }
    connectNotice = 0;
}

std::string MainGame::thinkingText() const {
    if (!engine) return std::string();
    if (engine->hinting()) return tr("ヒントを考え中…");
    if (!engine->thinking()) return std::string();
    return fillIn(tr("考え中… {}秒"), std::to_string(static_cast<int>(engine->thinkingSeconds())));
}
