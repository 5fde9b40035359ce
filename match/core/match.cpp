/*
 * Runs one match over its position. Both local submissions and peer codes go through the action
 * channel, whose observer callback onPlayed turns each played code into queued events, presses the
 * clock and feeds the recorder. advance, called each frame, reports recorder failures, starts the
 * clock once setup is done and ends the match on a flag fall. Resignation and time end a match off
 * the board, stored apart from the position. Takeback and starting from a record rebuild both the
 * position and the channel's ring by replaying a record. The scene drains the queued events
 * through nextEvent.
 */
#include "match/core/match.h"

#include <vector>

#include "match/core/match_recorder.h"
#include "match/core/match_rewind.h"
#include "rules/actions.h"

namespace {

// How the loser's last king left the board, read from the position before the action.
DecidedBy howDecided(const Position& before, const PlayOutcome& outcome) {
    // For a Drop, a king among the removed cells means enclosure and a king among the turned cells
    // means turning. The cells are read in `before` because the position now holds their new
    // contents. Every other case counts as a capture.
    if (outcome.type == Drop) {
        for (int i = 0; i < outcome.removed.count; ++i)
            if (piece_byte::isKingByte(
                    before.at(outcome.removed.cells[static_cast<std::size_t>(i)])))
                return DecidedBy::KingEnclosed;
        for (int i = 0; i < outcome.turned.count; ++i)
            if (piece_byte::isKingByte(
                    before.at(outcome.turned.cells[static_cast<std::size_t>(i)])))
                return DecidedBy::KingTurned;
    }
    return DecidedBy::KingCaptured;
}

int winnerOf(Side side) {
    // Uses the outcome's winner numbering: 1 for the first side, 2 for the second, 0 for none.
    return side == FirstSide ? 1 : 2;
}

}  // namespace

Match::Match() : Match(Options{}) {}

Match::Match(Options options) : clocks(options.timeControl) {
    // An empty records folder means no recorder, and every use of rec below is guarded for that.
    if (!options.recordsFolder.empty()) {
        rec = std::make_unique<MatchRecorder>(pos, std::move(options.recordsFolder),
                                              options.startedAt);
        rec->setTimeControl(options.timeControl);
    }
}

Match::~Match() = default;

void Match::seat(Side side, Seat who) {
    seats[side] = who;
}

void Match::connect(std::unique_ptr<PeerLink> peer) {
    link = std::move(peer);
    // A null link leaves peerOpen false, so the match stays local.
    peerOpen = link != nullptr;
}

void Match::setPlayers(std::string first, std::string second) {
    if (rec) rec->setPlayers(std::move(first), std::move(second));
}

void Match::setFormation(const std::string& name) {
    if (rec) rec->setFormation(name);
}

Side Match::peerSide() const {
    // The second side is reported whenever the first side's seat is not Peer, whatever the second
    // side's seat is.
    return seats[FirstSide] == Seat::Peer ? FirstSide : SecondSide;
}

Match::SetupResult Match::startFromFile(const std::filesystem::path& file,
                                        const std::function<bool()>& keepGoing) {
    // Each setup code is recorded and sent to the peer before it is applied, so the peer mirrors
    // the file as it is read; the apply result is dropped.
    auto pass = [this](ActionCode code) {
        channel.record(code);
        if (link && peerOpen) link->send(code);
        (void)channel.applyCode(code);
    };
    const SetupRead read = readSetup(file, pass, keepGoing);
    SetupResult result{read.status, {}};
    // Only a failure to open gets a reason text; every other status comes back with an empty
    // reason.
    if (read.status == SetupStatus::CannotOpen)
        result.reason = cannotReadReason(file, read.openError);
    return result;
}

bool Match::startFromRecord(const GameRecord& source, const std::string& sourceFile,
                            std::size_t count) {
    // A count beyond the record is clamped, so 50 on a 40-action record starts after action 40.
    count = std::min(count, source.actions.size());
    // The record is replayed once as a test before the recorder is touched, so a record that fails
    // leaves the recorder as it was.
    if (!positionAfter(source, count)) return false;
    if (rec) {
        rec->startFrom(source, sourceFile, count);
        // With a recorder, the record it now holds is the one rewound to; without one, a copy cut
        // to count actions is used.
        return rewindTo(rec->record(), count);
    }
    GameRecord kept = source;
    kept.actions.resize(count);
    return rewindTo(kept, count);
}

Match::SetupPoll Match::pollSetup() {
    if (pos.setupDone) return SetupPoll::Complete;
    if (link && peerOpen && link->poll(*this) == 1) return SetupPoll::Complete;
    if (link && peerOpen) return SetupPoll::Waiting;
    // The peer went away before the end marker: what was placed stands.
    channel.endSetupWithoutMarker();
    MatchEvent ended(MatchEvent::Kind::SetupEnded);
    ended.setup = SetupStatus::Truncated;
    push(ended);
    return SetupPoll::Failed;
}

std::optional<CodeError> Match::submit(ActionCode code, Millis now) {
    // On the peer's turn, during a pause or once decided, a local code is refused as NotLegal
    // before any other check.
    if (!running() || seats[pos.toMove] == Seat::Peer || isPaused) return CodeError::NotLegal;
    if (auto error = checkCodeStructure(pos, code)) return error;
    // The peer hears of the action before this PC shows its consequences.
    if (link && peerOpen) link->send(code);
    // onPlayed runs inside recordAndApply and reads applyingAt to press the clock at this moment.
    applyingAt = now;
    return channel.recordAndApply(code);
}

void Match::pollPeer(Millis now) {
    // Polled on this PC's turn too, a code the peer sends out of turn is refused at once.
    if (!link || !peerOpen || !pos.setupDone) return;
    // Set before polling so that a peer code played during the poll presses the clock at `now`.
    applyingAt = now;
    link->poll(*this);
}

std::optional<CodeError> Match::takeFromPeer(ActionCode code) {
    // A peer code goes straight to the channel, without submit's turn and pause checks.
    return channel.recordAndApply(code);
}

void Match::peerEnded(const std::string& notice) {
    peerOpen = false;
    // Peer seats become Here, so the rest of the match is played on this PC.
    for (Seat& s : seats)
        if (s == Seat::Peer) s = Seat::Here;
    MatchEvent lost(MatchEvent::Kind::PeerLost);
    lost.text = notice;
    push(lost);
}

void Match::leave() {
    // close is called only on a link that is still open; the seats are then taken over as in
    // peerEnded, but no PeerLost event is queued.
    if (link && peerOpen) link->close(*this);
    peerOpen = false;
    for (Seat& s : seats)
        if (s == Seat::Peer) s = Seat::Here;
}

void Match::onPlayed(ActionCode code, const PlayOutcome& outcome) {
    // Setup codes reach the recorder without a thinking time, are not counted in played and never
    // press the clock.
    if (outcome.type != Move && outcome.type != Drop) {
        if (rec) rec->onPlayed(code, outcome);
        if (code == EndOfSetupCode) push(MatchEvent(MatchEvent::Kind::SetupEnded));
        if (outcome.standstill) push(MatchEvent(MatchEvent::Kind::Standstill));
        // before is refreshed after every code, so howDecided sees the position as it stood just
        // before the next action.
        before = pos;
        return;
    }
    ++played;
    MatchEvent event(MatchEvent::Kind::Played);
    event.code = code;
    event.outcome = outcome;
    // toMove has already passed to the other side, so the mover is its opposite.
    event.side = opposite(pos.toMove);  // the turn has passed
    event.seat = seats[event.side];
    // The press's result becomes the thinking time, which the recorder stores only when the clock
    // is timed.
    event.thinkingMs = clocks.press(applyingAt);
    if (rec)
        rec->onPlayed(code, outcome,
                      clocks.timed() ? std::optional<Millis>(event.thinkingMs) : std::nullopt);
    push(event);
    // An ended outcome with winner 0 queues no Decided event.
    if (outcome.ended && outcome.winner != 0) {
        MatchEvent decided(MatchEvent::Kind::Decided);
        decided.side = outcome.winner == 1 ? FirstSide : SecondSide;
        decided.how = howDecided(before, outcome);
        push(decided);
    } else if (outcome.standstill) {
        push(MatchEvent(MatchEvent::Kind::Standstill));
    }
    // The clock stops at the decisive action's time rather than at the next advance.
    if (!pos.running) clocks.stop(applyingAt);
    before = pos;
}

void Match::advance(Millis now) {
    if (rec) {
        const std::string reason = rec->takeFailureToSay();
        if (!reason.empty()) {
            MatchEvent failed(MatchEvent::Kind::RecordFailed);
            failed.text = reason;
            push(failed);
        }
    }
    // The clock does not run until setup is done.
    if (!running() || !pos.setupDone) return;
    if (!clocks.running()) {
        if (clockStarted) return;  // stopped by the players
        // clockStarted lets advance start the clock only once; after that, a stopped clock is
        // restarted only by resume or takeBack.
        clockStarted = true;
        clocks.start(pos.toMove, now);
    }
    // Only the side to move can lose on time.
    if (!clocks.flagFallen(pos.toMove, now)) return;
    const Side loser = pos.toMove;
    MatchEvent fell(MatchEvent::Kind::FlagFell);
    fell.side = loser;
    push(fell);
    // When the position cannot be decided, a flag fall ends in a draw (winner 0).
    endOffBoard(pos.canBeDecided() ? winnerOf(opposite(loser)) : 0, DecidedBy::Time, now);
}

void Match::pause(Millis now) {
    // Pauses only a running, timed clock of an undecided match; a second pause is ignored.
    if (isPaused || !clocks.timed() || !running() || !clocks.running()) return;
    clocks.stop(now);
    isPaused = true;
}

void Match::resume(Millis now) {
    if (!isPaused) return;
    isPaused = false;
    // Resuming restarts the clock for the side to move, unless the match was decided meanwhile.
    if (running()) clocks.start(pos.toMove, now);
}

void Match::resign(Side side, Millis now) {
    if (!running() || !pos.setupDone) return;
    endOffBoard(winnerOf(opposite(side)), DecidedBy::Resigned, now);
}

void Match::endOffBoard(int winner, DecidedBy how, Millis now) {
    clocks.stop(now);
    offBoardEnd = OffBoardEnd{winner, how};
    // A winner of 0 queues only TimeDraw, so the recorder hears of a decided end only, as time or
    // resign.
    if (winner == 0) {
        push(MatchEvent(MatchEvent::Kind::TimeDraw));
        return;
    }
    if (rec)
        rec->endOffBoard(winner == 1 ? "first" : "second",
                         how == DecidedBy::Time ? "time" : "resign");
    MatchEvent decided(MatchEvent::Kind::Decided);
    decided.side = winner == 1 ? FirstSide : SecondSide;
    decided.how = how;
    push(decided);
}

std::optional<DecidedBy> Match::offBoardHow() const {
    if (!offBoardEnd) return std::nullopt;
    return offBoardEnd->how;
}

std::optional<std::size_t> Match::takebackTarget() const {
    // No takeback online, without a recorder, or after an off-board end.
    if (!rec || online() || offBoardEnd) return std::nullopt;
    // -1 means no computer seat; with both sides on computer seats, the second side is passed.
    int computerSide = -1;
    for (Side side : {FirstSide, SecondSide})
        if (seats[side] == Seat::Computer) computerSide = side;
    return ::takebackTarget(rec->record(), computerSide);
}

bool Match::takeBack(Millis now) {
    const std::optional<std::size_t> keep = takebackTarget();
    if (!keep) return false;
    // taken counts the actions removed: 30 recorded with keep 28 gives two clock takebacks.
    const std::size_t taken = rec->record().actions.size() - *keep;
    rec->keepActions(*keep);
    rewindTo(rec->record(), *keep);
    // Each action taken back gives its side the time it took.
    for (std::size_t i = 0; i < taken; ++i) clocks.takeBack(now);
    // If the clock runs for the wrong side after the rewind, it is restarted for the side now to
    // move.
    if (clockStarted && pos.running && clocks.running() && clocks.runningSide() != pos.toMove)
        clocks.start(pos.toMove, now);
    return true;
}

bool Match::rewindTo(const GameRecord& record, std::size_t count) {
    const std::optional<Position> replayed = positionAfter(record, count);
    if (!replayed) return false;
    pos = *replayed;
    before = pos;
    // The ring is rebuilt as the setup codes followed by the kept actions, as if all of them had
    // just passed.
    std::vector<ActionCode> codes(record.setup.begin(), record.setup.end());
    for (std::size_t i = 0; i < count; ++i) codes.push_back(record.actions[i].code);
    channel.restart(codes);
    played = static_cast<long>(count);
    return true;
}

std::optional<MatchEvent> Match::nextEvent() {
    if (events.empty()) return std::nullopt;
    // Events come out in the order they were pushed.
    MatchEvent event = std::move(events.front());
    events.pop_front();
    return event;
}

void Match::flushRecord() {
    if (rec) rec->flush();
}
