#pragma once
// ReplayViewer: one game record shown on the match's own board and hand panels, stepped through
// action by action. It lives inside the records list (replay/records_scene.h), which hands it the
// frames while it is open. Buttons step to the first, previous, next and last action, start and
// stop the automatic play (one action a second), turn the board for the second player's view,
// start a match from the position shown, and go back to the list; the arrow keys, Home/End and
// the mouse wheel step as the buttons do. The description bar shows the action number and the
// last action's notation, and the last action's cells are marked on the board. A timed record
// shows both clocks as they stood at the action shown, under the hand panels, with the buttons
// of both columns drawn closer below them.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "match/core/match_board.h"
#include "platform/image_set.h"
#include "replay/core/record_clock.h"
#include "replay/core/replay_timeline.h"
#include "ui/button.h"
#include "ui/game_loop.h"
#include "ui/interface_sounds.h"
#include "ui/mouse_state.h"
#include "ui/settings.h"

// A match against the computer as the player chose it: its level, the player's side (already
// drawn when the player left it to chance) and the seed of the computer's choices.
struct ComputerOpponent {
    int level = 1;
    bool playerFirst = true;
    std::uint32_t seed = 0;
    // Why the choice could not be stored, as the match's description bar is to say it; empty
    // when it was.
    std::string notice;
};
// Asks the player for the computer's side and level; nothing when the player went back. The
// program supplies its own dialog (the one the title uses); tests supply an answer.
using AskComputerOpponent = std::function<std::optional<ComputerOpponent>()>;

class ReplayViewer {
public:
    // The automatic play's time between two actions, by the wall clock, whatever the display's
    // frame rate.
    static constexpr std::chrono::milliseconds autoPlayInterval{1000};
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    enum class Outcome {
        Stay,        // keep showing the viewer
        BackToList,  // the player went back to the list
        StartMatch,  // a match from the position shown was chosen: see matchRequest
    };

    // `file` is the record's path (a match from it names it), `record` its checked content. The
    // board opens in the view of the player who sat at this PC: turned when that was only the
    // second player (against the computer or online), else the first player's.
    ReplayViewer(const Settings& settings, const InterfaceSounds& sounds,
                 std::filesystem::path file, GameRecord record, AskComputerOpponent ask);
    ReplayViewer(const ReplayViewer&) = delete;
    ReplayViewer& operator=(const ReplayViewer&) = delete;

    // One frame of input: buttons, keys, wheel, the automatic play.
    Outcome update();
    void draw();

    // Shows the position after `count` actions (clamped) and stops the automatic play.
    void showAction(std::size_t count);
    // The text of the description bar: the action number, the notation, and at the end the
    // result or that the match was left unfinished.
    std::string statusText() const;
    // "この局面から対戦": at one PC or against the computer (asked through `ask`); true when the
    // player chose, with matchRequest filled in.
    bool chooseMatchFromHere();

    const InterfaceSounds& sounds;
    std::filesystem::path file;
    ReplayTimeline timeline;
    AskComputerOpponent ask;
    platform::ImageSet images;
    MouseState mouse;
    MatchBoard board;
    bool autoPlay = false;
    std::chrono::steady_clock::time_point nextAutoStep;  // while autoPlay
    // The automatic play's clock (tests set their own).
    Clock clock = [] { return std::chrono::steady_clock::now(); };
    Button firstButton, backButton, forwardButton, lastButton, autoButton, turnButton;
    Button fromHereButton, listButton;
    RouteRequest matchRequest;          // the match chosen by chooseMatchFromHere()
    Side firstMover = FirstSide;        // who made the record's first action
    std::optional<RecordClock> clocks;  // a timed record's clocks at the action shown

private:
    // The board (a view of the timeline's position) marks its last action.
    void syncBoard();
};
