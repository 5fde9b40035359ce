#include "replay/replay_viewer.h"

#include <utility>

#include "match/board_draw.h"
#include "match/clock_panel.h"
#include "match/main_game.h"
#include "match/turn_display.h"
#include "platform/platform.h"
#include "replay/core/record_index.h"
#include "replay/match_from_record_dialog.h"
#include "platform/language.h"

namespace {

constexpr int stepWidth = 46, stepHeight = 28;
// Under the clocks of a timed record the steps take less room: four rows from this top.
constexpr int timedStepsTop = 507, timedStepHeight = 22;
// The hand panels' column: the wheel there scrolls the panel, not the record.
bool overHandPanel(const MouseState& m) {
    return m.y >= 16 && m.y < 464 && ((m.x >= 16 && m.x < 80) || (m.x >= 704 && m.x < 768));
}

}  // namespace

ReplayViewer::ReplayViewer(const Settings& settings, const InterfaceSounds& sounds_,
                           std::filesystem::path file_, GameRecord record, AskComputerOpponent ask_)
    : sounds(sounds_),
      file(std::move(file_)),
      timeline(std::move(record)),
      ask(std::move(ask_)),
      board(timeline.position(), nullptr, &mouse, nullptr) {
    mouse.sounds = &sounds;
    loadMatchImages(board, images, settings);
    // A formation without a king of either side cannot be decided: the match warned of it when
    // it was played, and the result line says so here.
    board.kingWarningShown = 1;
    // The view the player at this PC had: turned when only the second player sat here.
    const std::string* first = timeline.record().tag("First");
    const std::string* second = timeline.record().tag("Second");
    board.flipped = first && second && *first != "human" && *second == "human" ? 1 : 0;

    firstMover = positionAfter(timeline.record(), 0).value_or(Position::start()).toMove;
    const bool timed = recordClockAt(timeline.record(), 0, firstMover).has_value();
    // Four rows of steps on the left, the match from here and the list on the right; with clocks
    // they start under them.
    const int top = timed ? timedStepsTop : 472, rowHeight = timed ? timedStepHeight : stepHeight;
    const int row = rowHeight + (timed ? 1 : 4);
    firstButton = makeBoxButton(&mouse, 6, top, stepWidth, rowHeight, tr("最初"));
    backButton = makeBoxButton(&mouse, 54, top, stepWidth, rowHeight, tr("戻る"));
    forwardButton = makeBoxButton(&mouse, 6, top + row, stepWidth, rowHeight, tr("進む"));
    lastButton = makeBoxButton(&mouse, 54, top + row, stepWidth, rowHeight, tr("最後"));
    autoButton = makeBoxButton(&mouse, 6, top + 2 * row, 94, rowHeight, tr("自動再生"));
    turnButton = makeBoxButton(&mouse, 6, top + 3 * row, 94, rowHeight, tr("盤を回す"));
    setDescription(firstButton, tr("最初の局面に戻ります (Home)"));
    setDescription(backButton, tr("一手戻ります (← ↑ ホイール)"));
    setDescription(forwardButton, tr("一手進みます (→ ↓ ホイール)"));
    setDescription(lastButton, tr("最後の局面に進みます (End)"));
    setDescription(autoButton, tr("一秒に一手ずつ自動で進めます"));
    setDescription(turnButton, tr("盤を回して反対側から見ます"));
    fromHereButton = makePictureButton(&mouse, 688, timed ? 508 : 472, 112, 56,
                                       images.load("data/image/fromhere.png"));
    setDescription(fromHereButton, tr("この局面から対戦します"));
    listButton = timed ? makeBoxButton(&mouse, 692, 570, 104, 24, tr("一覧に戻る"))
                       : makeBoxButton(&mouse, 692, 548, 104, 32, tr("一覧に戻る"));
    setDescription(listButton, tr("棋譜の一覧に戻ります"));
    // The step buttons' keys (Home, the arrows, End) are named in their descriptions and read
    // with the wheel in update().
    setKey(autoButton, platform::KeySpace, "Space");
    setKey(turnButton, platform::letterKey('r'), "R");
    setKey(fromHereButton, platform::letterKey('m'), "M");
    setKey(listButton, platform::KeyEscape, "Esc");
    board.shapedMarks = settings.shapedMarks;
    syncBoard();
}

void ReplayViewer::syncBoard() {
    // The board views the timeline's position; only what the view adds is set here.
    board.shownActions = static_cast<long>(timeline.shown());
    board.lastX = board.lastY = -1;
    const ActionCode code = timeline.lastAction();
    if (code >= 0) {
        board.lastX = code.to().x;
        board.lastY = code.to().y;
    }
    // A match that is over has nothing to continue.
    fromHereButton.enabled = board.running();
    clocks = recordClockAt(timeline.record(), timeline.shown(), firstMover);
}

void ReplayViewer::showAction(std::size_t count) {
    autoPlay = false;
    timeline.goTo(count);
    syncBoard();
}

ReplayViewer::Outcome ReplayViewer::update() {
    updateMouse(mouse);
    board.handFirst.panelInput(mouse);
    board.handSecond.panelInput(mouse);
    for (Button* b : {&firstButton, &backButton, &forwardButton, &lastButton, &autoButton,
                      &turnButton, &fromHereButton, &listButton})
        updateButton(*b);

    const std::size_t shown = timeline.shown();
    const platform::KeySet keys = platform::keysPressed();
    const int wheel = overHandPanel(mouse) ? 0 : mouse.wheel;
    if (firstButton.clicked || (keys & platform::KeyHome)) showAction(0);
    if (lastButton.clicked || (keys & platform::KeyEnd)) showAction(timeline.size());
    if (backButton.clicked || (keys & (platform::KeyLeft | platform::KeyUp)) || wheel > 0)
        showAction(shown == 0 ? 0 : shown - 1);
    if (forwardButton.clicked || (keys & (platform::KeyRight | platform::KeyDown)) || wheel < 0)
        showAction(shown + 1);

    if (autoButton.clicked) {
        const bool start = !autoPlay;
        // Started at the end, the play begins again from the setup.
        if (start && timeline.shown() == timeline.size()) showAction(0);
        autoPlay = start;
        nextAutoStep = clock() + autoPlayInterval;
    } else if (autoPlay && clock() >= nextAutoStep) {
        // Counted from this step, so a stalled frame makes no burst of steps after it.
        nextAutoStep = clock() + autoPlayInterval;
        timeline.forward();
        syncBoard();
        if (timeline.shown() == timeline.size()) autoPlay = false;
    }
    // The next step is looked for a few times a second; it is shown on the second.
    if (autoPlay) platform::requestFrame(3);
    autoButton.caption = tr(autoPlay ? N_("停止") : N_("自動再生"));

    if (turnButton.clicked) board.flipped = board.flipped ? 0 : 1;
    if (fromHereButton.clicked && chooseMatchFromHere()) return Outcome::StartMatch;
    if (listButton.clicked) return Outcome::BackToList;
    return Outcome::Stay;
}

bool ReplayViewer::chooseMatchFromHere() {
    autoPlay = false;
    draw();
    Dialog_MatchFromRecord dialog(sounds);
    const int answer = runDialog(dialog);
    if (answer != 1 && answer != 2) return false;
    RouteRequest request{Route::Match};
    request.recordFile = file.string();
    request.recordActions = static_cast<int>(timeline.shown());
    if (answer == 2) {
        const std::optional<ComputerOpponent> opponent = ask ? ask() : std::nullopt;
        if (!opponent) return false;
        request.computerLevel = opponent->level;
        request.playerFirst = opponent->playerFirst;
        request.computerSeed = opponent->seed;
        request.notice = opponent->notice;
    }
    matchRequest = std::move(request);
    return true;
}

std::string ReplayViewer::statusText() const {
    const std::size_t shown = timeline.shown(), total = timeline.size();
    std::string text =
        fillIn(fillIn(tr("{}手目 / 全{}手"), std::to_string(shown)), std::to_string(total));
    if (shown > 0) text += "  " + timeline.lastNotation();
    if (shown == total) {
        const std::string result = recordResult(timeline.record(), timeline.position());
        if (result == "*")
            text += tr("  未完: この局面から続きを指せます");
        else if (!result.empty())
            text += "  " + resultLabel(result);
    }
    return text;
}

void ReplayViewer::draw() {
    platform::clearScreen();
    drawBoard(board);
    drawTurnFrame(board);
    if (clocks)
        drawClockPanels(clocks->clock, clocks->now, [this](Side side) {
            const HandPanel& panel = board.handOf(side);
            return clockPlaceUnder(panel.x, panel.y);
        });
    // The cell a move left, framed in the colour of the cell it went to.
    const ActionCode code = timeline.lastAction();
    if (code.type() == Move) {
        const CodeCell from = code.from();
        const int left = cellScreenX(board, from.x, from.y),
                  top = cellScreenY(board, from.x, from.y);
        for (int d = 1; d <= 3; ++d)
            platform::drawBox(left + d, top + d, left + 64 - d, top + 64 - d, {50, 50, 255}, false);
    }
    bool hovered = false;
    for (const Button* b : {&firstButton, &backButton, &forwardButton, &lastButton, &autoButton,
                            &turnButton, &fromHereButton, &listButton}) {
        drawButton(*b);
        hovered = hovered || b->hover > 0;
    }
    // A hovered button's own description takes the bar; a cursor on the bottom row moves it up.
    const bool overBottomRow =
        mouse.x >= 112 && mouse.x < 688 && mouse.y >= 12 + 64 * 8 && mouse.y < 12 + 64 * 9;
    if (!hovered) drawDescriptionBar(statusText(), overBottomRow);
}
