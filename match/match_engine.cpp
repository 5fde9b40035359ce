// The computer's turns and the hint, run on the engine's worker thread.

#include "match/match_engine.h"

#include <chrono>

#include "engine/search.h"
#include "match/core/match_board.h"
#include "rules/actions.h"

// With no setup the engine only gives hints; with one it also plays the setup's side.
MatchEngine::MatchEngine(std::optional<ComputerSetup> computer) : setup(computer) {}

MatchEngine::~MatchEngine() {
    stop();
}

// The computer moves only when it has a setup, the match runs and its side is to move. It also
// waits while a kingless board's undecidable warning has not yet been shown, so its first action
// never comes before that warning.
bool MatchEngine::computersTurn(const MatchBoard& board) const {
    const bool warningPending = board.undecidable() && !board.kingWarningShown;
    return setup && board.running() && board.turn() == setup->side && !warningPending;
}

MatchEngine::Event MatchEngine::update(MatchBoard& board) {
    Event event = Event::None;
    if (job != Job::None) {
        if (std::optional<ActionCode> code = worker.poll()) {
            // The job is cleared before the result is judged, so a new search can start further
            // down in this same frame.
            const Job done = job;
            job = Job::None;
            // The result counts only if no action was played since the search began; otherwise it
            // is dropped without any event.
            if (searchedAt == board.actionsPlayed()) {
                if (done == Job::Hint) {
                    if (*code != engine::NoAction) board.showHint(*code);
                } else if (*code == engine::NoAction || !submitEngineAction(board, *code)) {
                    // Recording the action count stops the check below from restarting the same
                    // failing search every frame; setBack clears it after a takeback.
                    stuckAt = board.actionsPlayed();
                    event = Event::Failed;
                } else {
                    event = Event::Played;
                }
            }
        } else if (searchedAt != board.actionsPlayed()) {
            // An action was played while the search ran: what it would find is out of date.
            worker.stop();
            job = Job::None;
        }
    }
    if (job == Job::None && computersTurn(board) && stuckAt != board.actionsPlayed()) {
        // Each turn gets its own seed: with seed 7 the first three searches use 7, 8 and 9.
        const std::uint32_t seed = setup->seed + turns++;
        // On a clock the level thinks no longer than the time it has left allows.
        if (board.match && board.match->clock().timed())
            worker.startLevel(board.pos, setup->level, seed,
                              board.match->clock().engineClock(steadyNowMs()));
        else
            worker.startLevel(board.pos, setup->level, seed);
        job = Job::Turn;
        // Compared with actionsPlayed() in later frames to tell whether this search's result is
        // still current.
        searchedAt = board.actionsPlayed();
    }
    return event;
}

bool MatchEngine::mayHint(const MatchBoard& board) const {
    return job == Job::None && board.running() && board.match && board.isLocal(board.turn()) &&
           board.hint < 0;
}

void MatchEngine::startHint(const MatchBoard& board) {
    if (!mayHint(board)) return;
    worker.startBest(board.pos, hintMilliseconds);
    job = Job::Hint;
    searchedAt = board.actionsPlayed();
}

void MatchEngine::stop() {
    worker.stop();
    job = Job::None;
}

// The steady clock only moves forward, so changes to the wall clock never shift match timings.
std::int64_t steadyNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool submitEngineAction(MatchBoard& board, ActionCode code) {
    // A nonzero check result refuses the code before it reaches the match; after that, a false
    // result from submit counts as success.
    if (checkPlayCode(board.pos, code)) return false;
    return board.match && !board.match->submit(code, steadyNowMs());
}
