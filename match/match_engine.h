#pragma once
// MatchEngine: the computer player's part in a match at this PC. Against the computer it plays the
// computer's side: on that side's turn it starts a search on the engine's own thread with a copy
// of the position, and hands the chosen action to the match's ActionChannel as a player's click
// would. In every match at this PC it also gives the hint: a short search for the side to move,
// whose action the board shows until the next action. Nothing here waits for a search: the
// scene asks once a frame whether it is done, and a search still running when the scene ends is
// stopped (within 50 ms).

#include <cstdint>
#include <optional>

#include "engine/engine_worker.h"
#include "rules/action_code.h"
#include "rules/piece_byte.h"

struct MatchBoard;

// The computer's part in a match against it.
struct ComputerSetup {
    Side side = SecondSide;  // the side the computer plays
    int level = 1;           // 1..5
    std::uint32_t seed = 0;  // its random choices
};

class MatchEngine {
public:
    static constexpr int hintMilliseconds = 300;

    // Two players at this PC (the hint only) or, with `computer`, a match against it.
    explicit MatchEngine(std::optional<ComputerSetup> computer = std::nullopt);
    ~MatchEngine();  // stops a running search
    MatchEngine(const MatchEngine&) = delete;
    MatchEngine& operator=(const MatchEngine&) = delete;

    // From now on the computer plays `computer.side` (before the match's first action).
    void playComputer(const ComputerSetup& computer) { setup = computer; }

    // What a frame brought.
    enum class Event {
        None,
        Played,  // the computer's action went through the channel
        Failed,  // the search gave no action that could be played (once per position)
    };
    // One frame, after the board's input: a finished search is taken (the computer's action is
    // submitted, the hint is put on the board; either is dropped when an action was played since
    // it started), and on the computer's turn its search is started. The computer waits until
    // the warning of an undecidable formation has been shown.
    Event update(MatchBoard& board);

    // True when a hint may be asked now: the match runs, a player at this PC is to move, and no
    // search runs or hint is shown.
    bool mayHint(const MatchBoard& board) const;
    // Starts the hint search for the side to move (when mayHint).
    void startHint(const MatchBoard& board);

    bool thinking() const { return job == Job::Turn; }  // the computer's search runs
    bool hinting() const { return job == Job::Hint; }   // the hint's search runs
    // The seconds the running search has taken.
    double thinkingSeconds() const { return worker.thinkingSeconds(); }
    // True while a search runs or its result waits to be taken.
    bool busy() const { return worker.busy(); }
    // Ends any search now; its result is dropped (the scene is leaving).
    void stop();
    // The match was set back (a takeback): any search ends now, and what was learnt about the
    // positions since is forgotten.
    void setBack() {
        stop();
        stuckAt = -1;
    }

    const std::optional<ComputerSetup>& computer() const { return setup; }
    // The worker thread, for tests that watch a stopped search leave.
    const engine::EngineWorker& searchWorker() const { return worker; }

private:
    enum class Job { None, Turn, Hint };
    bool computersTurn(const MatchBoard& board) const;

    std::optional<ComputerSetup> setup;
    Job job = Job::None;
    long searchedAt = -1;  // board.actionsPlayed() when the running search started
    long stuckAt = -1;     // board.actionsPlayed() when the computer was found without an action
    std::uint32_t turns = 0;
    engine::EngineWorker worker;  // last: its thread ends before the fields above go
};

// Milliseconds of the steady clock, as the match scene gives them to its Match.
std::int64_t steadyNowMs();

// Plays an engine's action through the board's channel as a click does, a promotion carried in
// the code included (no dialog asks). False, and nothing played, for a code that is not legal
// in the position as it stands.
bool submitEngineAction(MatchBoard& board, ActionCode code);
