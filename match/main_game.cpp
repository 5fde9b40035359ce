#include "match/main_game.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "formations/hand_panel_draw.h"
#include "formations/text_fit.h"
#include "match/board_draw.h"
#include "match/clock_panel.h"
#include "match/effects.h"
#include "match/turn_display.h"
#include "match/turn_flow.h"
#include "platform/language.h"
#include "platform/platform.h"
#include "records/record_files.h"
#include "records/record_tags.h"
#include "ui/dialog.h"

namespace {

// How long the scene's own notice stays in the description bar.
constexpr int barNoticeFramesShown = 6 * 60;

std::string computerTag(int level) {
    return "computer " + std::to_string(level);
}

}  // namespace

const char* const recordFailureText = N_("棋譜を保存できません: ");

MainGame::MainGame(const Settings& settings_, const InterfaceSounds& sounds_, int firstPeer,
                   const std::string& boardFile, int secondPeer, std::unique_ptr<PeerLink> link,
                   TimeControl timeControl)
    : model(Match::Options{recordsFolder(), std::time(nullptr), timeControl}),
      settings(settings_),
      sounds(sounds_),
      board(model.position(), &model, &mouse, &hooks) {
    mouse.sounds = &sounds;
    hooks.settings = &settings;
    hooks.sounds = &sounds;
    hooks.board = &board;
    if (firstPeer != -1) model.seat(FirstSide, Seat::Peer);
    if (secondPeer != -1) model.seat(SecondSide, Seat::Peer);
    const bool online = link != nullptr;
    model.connect(std::move(link));
    loadMatchImages(board, images, settings);

    // Only the PC whose player moves second sees the board turned round.
    if (firstPeer != -1 && secondPeer == -1) board.flipped = 1;
    if (firstPeer != -1) connectNotice = 2;
    if (secondPeer != -1) connectNotice = 1;

    // Until the lobby tells the address, the other PC is named by a question mark.
    model.setPlayers(firstPeer != -1 ? "online ?" : "human",
                     secondPeer != -1 ? "online ?" : "human");
    model.setFormation(boardFile.empty() && online ? "from-peer" : boardFile);
    if (!boardFile.empty()) {
        const Match::SetupResult setup =
            model.startFromFile(boardFile, [] { return !platform::windowClosed(); });
        if (setup.status == SetupStatus::CannotOpen) {
            // The name as the records spell it: readable even when it is not UTF-8.
            const std::string name =
                fileNameTag(std::filesystem::path(boardFile).filename().string());
            board.setupProblem =
                fitTextRight(tr("盤面ファイルを開けませんでした") + ": " + name, 672);
        }
    } else if (online) {
        awaitingSetup = true;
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
    if (model.clock().timed() && engine) {
        // The clocks stand under the hand panels: the buttons of both columns move below them,
        // the title becomes a box at the foot, and two players here get the pause beside it.
        takebackButton.y = hintButton.y = 509;
        titleButton = makeBoxButton(&mouse, 692, 570, 104, 24, tr("タイトル"));
        setDescription(titleButton, tr("タイトル画面に戻ります"));
        setKey(titleButton, platform::letterKey('t'), "T");
        pauseButton = makeBoxButton(&mouse, 2, 570, 96, 24, tr("一時停止"));
        setDescription(pauseButton, tr("両方の時計を止めます。もう一度押すと再開します"));
        setKey(pauseButton, platform::letterKey('p'), "P");
    }
}

MainGame::MainGame(const Settings& settings_, const InterfaceSounds& sounds_,
                   const std::string& boardFile, const ComputerSetup& computer,
                   TimeControl timeControl)
    : MainGame(settings_, sounds_, -1, boardFile, -1, nullptr, timeControl) {
    engine->playComputer(computer);
    model.seat(computer.side, Seat::Computer);
    model.setPlayers(computer.side == FirstSide ? computerTag(computer.level) : "human",
                     computer.side == SecondSide ? computerTag(computer.level) : "human");
    setDescription(takebackButton, tr("自分の前の手番まで戻します（待った）"));
    // As online, the player who moves second sees the board turned round.
    board.flipped = computer.side == FirstSide ? 1 : 0;
}

MainGame::~MainGame() = default;

MatchClock::Millis MainGame::now() {
    return steadyNowMs();
}

void MainGame::setPeerAddress(const std::string& address) {
    const std::string other = "online " + (address.empty() ? std::string("?") : address);
    model.setPlayers(model.seatOf(FirstSide) == Seat::Peer ? other : "human",
                     model.seatOf(SecondSide) == Seat::Peer ? other : "human");
}

bool MainGame::startFromRecord(const GameRecord& source, const std::string& sourceFile,
                               std::size_t count) {
    if (!model.startFromRecord(source, sourceFile, count)) return false;
    const long played = model.actionsPlayed();
    board.afterRewind(played > 0 ? model.history().lastRecorded() : ActionCode(-1), played);
    return true;
}

bool MainGame::takebackPossible() {
    if (!engine || model.online() || !model.recorder()) return false;
    if (takebackKnownAt != model.recorder()->changes()) {
        takebackKnownAt = model.recorder()->changes();
        takebackKeep = model.takebackTarget();
    }
    return takebackKeep.has_value();
}

bool MainGame::takeBack() {
    if (!takebackPossible()) return false;
    // The search's position is about to go: its result would be of another match.
    engine->setBack();
    if (!model.takeBack(now())) return false;
    const long played = model.actionsPlayed();
    board.afterRewind(played > 0 ? model.history().lastRecorded() : ActionCode(-1), played);
    decidedHow.clear();
    drainEvents();
    return true;
}

void MainGame::showBarNotice(const std::string& text) {
    barNotice = text;
    barNoticeFrames = text.empty() ? 0 : barNoticeFramesShown;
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

void MainGame::receiveSetup() {
    switch (model.pollSetup()) {
    case Match::SetupPoll::Waiting:
        // The peer's next code may arrive at any moment.
        platform::requestFrame();
        return;
    case Match::SetupPoll::Complete: awaitingSetup = false; return;
    case Match::SetupPoll::Failed:
        awaitingSetup = false;
        drainEvents();  // the link's notice
        // The setup did not arrive in full: the player goes back to the lobby to try again.
        if (!platform::windowClosed()) {
            RouteRequest lobby{Route::OnlineLobby};
            lobby.lobbyAddress = lobbyAddress;
            goTo(std::move(lobby));
        }
        return;
    }
}

void MainGame::queueStartNotices() {
    if (startNoticesQueued || !model.setupDone()) return;
    startNoticesQueued = true;
    if (board.undecidable() && !board.kingWarningShown) {
        if (!board.setupProblem.empty()) pendingNotices.push_back(board.setupProblem);
        pendingNotices.push_back(tr(kingWarningText));
    }
    if (connectNotice == 1 || connectNotice == 2) {
        pendingNotices.push_back(tr("接続しました"));
        pendingNotices.push_back(
            tr(connectNotice == 1 ? N_("あなたは先攻です") : N_("あなたは後攻です")));
    }
}

void MainGame::showPendingNotices() {
    while (!pendingNotices.empty() && !platform::windowClosed()) {
        const std::string text = std::move(pendingNotices.front());
        pendingNotices.pop_front();
        showNotice(sounds, text);
    }
    if (startNoticesQueued) {
        board.kingWarningShown = board.undecidable() ? 1 : board.kingWarningShown;
        connectNotice = 0;
    }
}

void MainGame::drainEvents() {
    while (std::optional<MatchEvent> event = model.nextEvent()) {
        switch (event->kind) {
        case MatchEvent::Kind::Played: {
            // The notice of the end this action brought comes before its sound and burst.
            std::string notice;
            if (const MatchEvent* next = model.peekEvent()) {
                if (next->kind == MatchEvent::Kind::Decided) {
                    notice = decidedNotice(next->side, next->how);
                    decidedHow = decidedHowText(next->side, next->how);
                    model.nextEvent();
                } else if (next->kind == MatchEvent::Kind::Standstill) {
                    notice = standstillNotice(model.position());
                    model.nextEvent();
                }
            }
            board.onPlayed(event->code, event->outcome, notice);
            break;
        }
        case MatchEvent::Kind::Decided:
            decidedHow = decidedHowText(event->side, event->how);
            hooks.showNotice(decidedNotice(event->side, event->how));
            break;
        case MatchEvent::Kind::Standstill:
            hooks.showNotice(standstillNotice(model.position()));
            break;
        case MatchEvent::Kind::FlagFell: flagSide = event->side; break;
        case MatchEvent::Kind::TimeDraw: hooks.showNotice(timeDrawNotice(flagSide)); break;
        case MatchEvent::Kind::PeerLost: showNotice(sounds, event->text); break;
        case MatchEvent::Kind::RecordFailed:
            showBarNotice(tr(recordFailureText) + event->text);
            break;
        case MatchEvent::Kind::SetupEnded: break;
        }
    }
    // A match ended on time leaves nothing for a running search to play.
    if (engine && engine->thinking() && !model.running()) engine->stop();
}

void MainGame::update() {
    if (awaitingSetup) {
        // The frames of the setup only receive it: play starts with the next frame.
        receiveSetup();
        return;
    }
    updateMouse(mouse);
    if (mayPause()) {
        updateButton(pauseButton);
        if (pauseButton.clicked) {
            if (model.paused())
                model.resume(now());
            else
                model.pause(now());
            pauseButton.caption = tr(model.paused() ? N_("再開") : N_("一時停止"));
        }
    }
    // A paused match takes no action: the board, the hint and the takeback wait.
    if (!model.paused()) updateBoard(board);
    drainEvents();
    // The effects an action started take their first step in the frame of the action.
    runEffects(board);
    if (engine && !model.paused()) {
        hintButton.enabled = engine->mayHint(board);
        updateButton(hintButton);
        if (hintButton.clicked) engine->startHint(board);
        // A side without a legal action ends the match by the rules, so a search always has
        // an action to give while the match runs.
        (void)engine->update(board);
        drainEvents();
        takebackButton.enabled = takebackPossible();
        updateButton(takebackButton);
        if (takebackButton.clicked) takeBack();
    }
    // The notices a match starts with are read before the first clock starts.
    queueStartNotices();
    showPendingNotices();
    model.advance(now());
    drainEvents();
    // The clocks' last seconds are counted aloud, and a frame comes when a shown second turns.
    ClockChime::play(chime.step(model.clock(), now()), sounds);
    const int clockDue = clockFrameDue(model.clock(), now());
    if (clockDue >= 0) platform::requestFrame(clockDue);
    if (barNoticeFrames > 0) {
        const long tick = platform::ticks();
        barNoticeFrames -= static_cast<int>(std::min<long>(barNoticeFrames, tick - barNoticeTick));
        barNoticeTick = tick;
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
        model.leave();
        goTo(Route::Title);
    }
}

void MainGame::draw() {
    if (awaitingSetup) {
        // The previous scene's last picture stays up while the setup arrives.
        drawDescriptionBar(tr("相手のPCから盤面を受け取っています…"), false);
        return;
    }
    platform::clearScreen();
    drawBoard(board);
    drawTurnFrame(board);
    drawClockPanels();
    if (engine) {
        drawButton(hintButton);
        drawButton(takebackButton);
    }
    drawButton(titleButton);
    const std::string bar = barText();
    // A hovered button's own description takes the bar.
    if (!bar.empty() && titleButton.hover == 0 && hintButton.hover == 0 &&
        takebackButton.hover == 0 && pauseButton.hover == 0)
        drawDescriptionBar(bar, barGoesUp(board));
    drawHeldPiece(board);
}

void MainGame::drawClockPanels() {
    ::drawClockPanels(model.clock(), now(), [this](Side side) {
        const HandPanel& panel = board.handOf(side);
        return clockPlaceUnder(panel.x, panel.y);
    });
    if (mayPause()) drawButton(pauseButton);
}

bool MainGame::mayPause() const {
    return engine && model.clock().timed() && model.isLocal(FirstSide) && model.isLocal(SecondSide);
}

std::string MainGame::barText() const {
    if (barNoticeFrames > 0) return barNotice;
    if (model.paused()) return tr("一時停止中: 時計は止まっています（P で再開）");
    const std::string thinking = thinkingText();
    if (!thinking.empty()) return thinking;
    return whoseTurnText(board, decidedHow);
}

std::string MainGame::thinkingText() const {
    if (!engine) return std::string();
    if (engine->hinting()) return tr("ヒントを考え中…");
    if (!engine->thinking()) return std::string();
    return fillIn(tr("考え中… {}秒"), std::to_string(static_cast<int>(engine->thinkingSeconds())));
}
