#include "match/main_game.h"

#include <algorithm>
#include <ctime>

#include "match/board_draw.h"
#include "formations/hand_panel_draw.h"
#include "match/core/match_rewind.h"
#include "match/turn_display.h"
#include "match/turn_flow.h"
#include "platform/platform.h"
#include "records/record_files.h"
#include "records/record_tags.h"
#include "formations/text_fit.h"
#include "ui/dialog.h"
#include "platform/language.h"

namespace {

// How long the scene's own notice stays in the description bar.
constexpr int barNoticeFramesShown = 6 * 60;

std::string computerTag(int level) {
    return "computer " + std::to_string(level);
}

}  // namespace

const char* const recordFailureText = N_("棋譜を保存できません: ");

MainGame::MainGame(const Settings& settings_, const InterfaceSounds& sounds_, int firstPeer,
                   const std::string& boardFile, int secondPeer, std::unique_ptr<PeerLink> link_)
    : settings(settings_),
      sounds(sounds_),
      link(std::move(link_)),
      board(&channel, &mouse, &hooks),
      channel(board.pos, &board),
      recorder(board.pos, recordsFolder(), std::time(nullptr)) {
    mouse.sounds = &sounds;
    hooks.settings = &settings;
    hooks.sounds = &sounds;
    channel.firstPeer = firstPeer;
    channel.secondPeer = secondPeer;
    channel.link = link.get();
    channel.recorder = &recorder;
    hooks.board = &board;
    loadMatchImages(board, images, settings);

    // Only the PC whose player moves second sees the board turned round.
    if (firstPeer != -1 && secondPeer == -1) board.flipped = 1;
    connectNotice = 0;
    if (firstPeer != -1) connectNotice = 2;
    if (secondPeer != -1) connectNotice = 1;

    // Until the lobby tells the address, the other PC is named by a question mark.
    recorder.setPlayers(firstPeer != -1 ? "online ?" : "human",
                        secondPeer != -1 ? "online ?" : "human");
    recorder.setFormation(boardFile.empty() && link ? "from-peer" : boardFile);
    if (!boardFile.empty()) {
        const SetupStatus status =
            channel.loadSetup(boardFile, [] { return !platform::windowClosed(); });
        if (status == SetupStatus::CannotOpen) {
            // The name as the records spell it: readable even when it is not UTF-8.
            const std::string name =
                fileNameTag(std::filesystem::path(boardFile).filename().string());
            board.setupProblem =
                fitTextRight(tr("盤面ファイルを開けませんでした") + ": " + name, 672);
        }
    } else if (link) {
        receiveSetupFromPeer(channel);
    }

    board.shapedMarks = settings.shapedMarks;
    titleButton = makePictureButton(&mouse, 688, 536, 112, 56, images.load("data/image/title.png"));
    setDescription(titleButton, tr("タイトル画面に戻ります"));
    setKey(titleButton, platform::letterKey('t'), "T");
    if (firstPeer == -1 && secondPeer == -1) {
        engine = std::make_unique<MatchEngine>();
        hintButton =
            makePictureButton(&mouse, 688, 472, 112, 56, images.load("data/image/hint.png"));
        setDescription(hintButton, tr("コンピュータが次の一手を提案します"));
        setKey(hintButton, platform::letterKey('h'), "H");
        // Clear of the board's frame, which begins at x 100.
        takebackButton =
            makePictureButton(&mouse, 2, 472, 96, 56, images.load("data/image/matta.png"));
        setDescription(takebackButton, tr("直前の手を取り消します（待った）"));
        setKey(takebackButton, platform::letterKey('u'), "U");
    }
}

MainGame::MainGame(const Settings& settings_, const InterfaceSounds& sounds_,
                   const std::string& boardFile, const ComputerSetup& computer)
    : MainGame(settings_, sounds_, -1, boardFile, -1) {
    engine->playComputer(computer);
    channel.computerSide = computer.side;
    recorder.setPlayers(computer.side == FirstSide ? computerTag(computer.level) : "human",
                        computer.side == SecondSide ? computerTag(computer.level) : "human");
    setDescription(takebackButton, tr("自分の前の手番まで戻します（待った）"));
    // As online, the player who moves second sees the board turned round.
    board.flipped = computer.side == FirstSide ? 1 : 0;
}

MainGame::~MainGame() = default;

void MainGame::setPeerAddress(const std::string& address) {
    const std::string other = "online " + (address.empty() ? std::string("?") : address);
    recorder.setPlayers(channel.firstPeer != -1 ? other : "human",
                        channel.secondPeer != -1 ? other : "human");
}

bool MainGame::startFromRecord(const GameRecord& source, const std::string& sourceFile,
                               std::size_t count) {
    count = std::min(count, source.actions.size());
    if (!positionAfter(source, count)) return false;
    recorder.startFrom(source, sourceFile, count);
    return rewindMatch(board, recorder.record(), count);
}

bool MainGame::takebackPossible() {
    if (!engine || link) return false;
    if (takebackKnownAt != recorder.changes()) {
        takebackKnownAt = recorder.changes();
        takebackKeep = takebackTarget(recorder.record(), channel.computerSide);
    }
    return takebackKeep.has_value();
}

bool MainGame::takeBack() {
    if (!takebackPossible()) return false;
    const std::size_t keep = *takebackKeep;
    // The search's position is about to go: its result would be of another match.
    engine->setBack();
    recorder.keepActions(keep);
    rewindMatch(board, recorder.record(), keep);
    sayRecordFailure();
    return true;
}

void MainGame::showBarNotice(const std::string& text) {
    barNotice = text;
    barNoticeFrames = text.empty() ? 0 : barNoticeFramesShown;
}

void MainGame::sayRecordFailure() {
    const std::string reason = recorder.takeFailureToSay();
    if (reason.empty()) return;
    barNotice = tr(recordFailureText) + reason;
    barNoticeFrames = barNoticeFramesShown;
    barNoticeTick = platform::ticks();
}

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
        platform::requestFrame();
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
        // A side without a legal action ends the match by the rules, so a search always has
        // an action to give while the match runs.
        (void)engine->update(board);
        takebackButton.enabled = takebackPossible();
        updateButton(takebackButton);
        if (takebackButton.clicked) takeBack();
    }
    sayRecordFailure();
    if (barNoticeFrames > 0) {
        const long now = platform::ticks();
        barNoticeFrames -= static_cast<int>(std::min<long>(barNoticeFrames, now - barNoticeTick));
        barNoticeTick = now;
        if (barNoticeFrames > 0) platform::requestFrame(barNoticeFrames);
    }
    // The thinking counter counts seconds, and the computer's action is taken as soon as it is
    // found.
    if (engine && (engine->thinking() || engine->hinting())) platform::awaitWorker();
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
    drawTurnFrame(board);
    if (engine) {
        drawButton(hintButton);
        drawButton(takebackButton);
    }
    drawButton(titleButton);
    const std::string bar = barText();
    // A hovered button's own description takes the bar.
    if (!bar.empty() && titleButton.hover == 0 && hintButton.hover == 0 &&
        takebackButton.hover == 0)
        drawDescriptionBar(bar, barGoesUp(board));
    drawHeldPiece(board);
    if (connectNotice == 1 || connectNotice == 2) {
        showNotice(sounds, tr("接続しました"));
        showNotice(sounds,
                   tr(connectNotice == 1 ? N_("あなたは先攻です") : N_("あなたは後攻です")));
    }
    connectNotice = 0;
}

std::string MainGame::barText() const {
    if (barNoticeFrames > 0) return barNotice;
    const std::string thinking = thinkingText();
    if (!thinking.empty()) return thinking;
    return whoseTurnText(board, link != nullptr);
}

std::string MainGame::thinkingText() const {
    if (!engine) return std::string();
    if (engine->hinting()) return tr("ヒントを考え中…");
    if (!engine->thinking()) return std::string();
    return fillIn(tr("考え中… {}秒"), std::to_string(static_cast<int>(engine->thinkingSeconds())));
}
