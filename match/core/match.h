#pragma once
// Match: one match and everything that changes it. It owns the position, the two seats (who
// plays each side), the history of codes, the record and its file, the clocks and the link to
// the other PC. Every change goes through its operations: a player's or the computer's action,
// the peer's codes, a takeback, a start from a formation or a record, the clocks' flag, an
// ending. What happened is queued as events (match_event.h) for the scene to drain; nothing
// here draws, sounds or waits for the player.
//
// Times are milliseconds of the caller's steady clock (`now`), so tests pass a fake one.

#include <cstddef>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "formations/core/setup_reader.h"
#include "match/core/action_channel.h"
#include "match/core/match_clock.h"
#include "match/core/match_event.h"
#include "match/core/peer_link.h"

class MatchRecorder;
struct GameRecord;

class Match : private PlayObserver, private PeerSink {
public:
    using Millis = MatchClock::Millis;

    // Where the match is recorded and how it is timed. An empty folder records nothing (tools
    // and tests that need no file).
    struct Options {
        std::filesystem::path recordsFolder;
        std::time_t startedAt = 0;
        TimeControl timeControl;
    };

    // The reason a formation could not be read, with how its setup ended.
    struct SetupResult {
        SetupStatus status = SetupStatus::Complete;
        std::string reason;  // "FILE: why" when the file could not be opened, else empty
    };

    // A match before its setup, both sides played here; the second records nothing and has no
    // clocks.
    explicit Match(Options options);
    Match();
    ~Match() override;
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    // --- Seats and the peer (before the setup) ---
    // Who plays `side`.
    void seat(Side side, Seat who);
    Seat seatOf(Side side) const { return seats[side]; }
    // True when `side` is played by a player at this PC.
    bool isLocal(Side side) const { return seats[side] == Seat::Here; }
    // The link to the other PC, who plays the side seated Peer.
    void connect(std::unique_ptr<PeerLink> link);
    // True for a match begun over a connection (also after the connection ended).
    bool online() const { return link != nullptr; }
    // The link, for its state (null at one PC).
    const PeerLink* peerLink() const { return link.get(); }
    // The record's players and formation tags (see MatchRecorder).
    void setPlayers(std::string first, std::string second);
    void setFormation(const std::string& name);

    // --- The setup ---
    // Reads the setup from a formation file: each valid setup code is recorded, sent to the
    // peer when there is one, and applied; the end marker follows even after a file that could
    // not be read, so a waiting peer always ends its setup. `keepGoing` is asked before each
    // record (Closed sends nothing more).
    SetupResult startFromFile(const std::filesystem::path& file,
                              const std::function<bool()>& keepGoing = {});
    // The match continues a record: its setup and first `count` actions (all when larger). The
    // new record names `sourceFile`. False, and nothing changed, when the record does not
    // replay.
    bool startFromRecord(const GameRecord& source, const std::string& sourceFile,
                         std::size_t count);
    // How receiving the setup from the peer stands after one poll.
    enum class SetupPoll { Waiting, Complete, Failed };
    // One poll of the peer for the setup (once a frame, never a loop): Complete once the end
    // marker came; Failed when the link ended before it (what was placed stands, settled as
    // the marker would).
    SetupPoll pollSetup();
    bool setupDone() const { return pos.setupDone != 0; }

    // --- Play ---
    // A Move or Drop for the side to move, by a player here or the computer: sent to the peer,
    // recorded, applied; its clock is pressed at `now`. A code that fails the structural check,
    // or comes while the match is over or the peer is to move, changes nothing and is returned.
    [[nodiscard]] std::optional<CodeError> submit(ActionCode code, Millis now);
    // One poll of the peer once the setup is done (the scene polls while the peer is to move;
    // bytes sent out of turn are refused whenever they are polled).
    void pollPeer(Millis now);
    // Charges the clock of the side to move up to `now`, starting it on the match's first call,
    // and ends the match when its flag has fallen; a failed write of the record is reported.
    void advance(Millis now);
    // How many actions a takeback keeps: at one PC all but the last, against the computer back
    // to the player's previous turn; nothing when there is nothing to take back or online.
    std::optional<std::size_t> takebackTarget() const;
    // The takeback: the position is made afresh from the record without those actions, the
    // record's file loses them and each side gets back the time they took. False when there is
    // nothing to take back.
    bool takeBack(Millis now);
    // The players at one PC pause the match: both clocks stop at `now` until resume(), and no
    // action may be submitted meanwhile (the scene takes none). Nothing when untimed or over.
    void pause(Millis now);
    // The side to move's clock runs again from `now`.
    void resume(Millis now);
    bool paused() const { return isPaused; }
    // `side` gives up: the other side wins.
    void resign(Side side, Millis now);
    // The player leaves the match: the connection is closed, both sides are played here.
    void leave();

    // --- Events ---
    // The oldest event not yet taken, or nothing.
    std::optional<MatchEvent> nextEvent();
    // The oldest event without taking it, or null.
    const MatchEvent* peekEvent() const { return events.empty() ? nullptr : &events.front(); }

    // --- Reading ---
    const Position& position() const override { return pos; }
    // True while the match goes on: by the rules, and not ended on time or by resignation.
    bool running() const { return pos.running != 0 && !offBoardEnd; }
    // The winner of a match ended off the board (time, resignation), 0 otherwise; 1 first, 2
    // second, as Position::winner.
    int offBoardWinner() const { return offBoardEnd ? offBoardEnd->winner : 0; }
    // How a match ended off the board was decided, when it was.
    std::optional<DecidedBy> offBoardHow() const;
    // Moves and drops played so far.
    long actionsPlayed() const { return played; }
    const ActionChannel& history() const { return channel; }
    const MatchClock& clock() const { return clocks; }
    // The record (null when the match records nothing).
    const MatchRecorder* recorder() const { return rec.get(); }
    // Waits for the record's writes (tests, the end of a match).
    void flushRecord();

private:
    struct OffBoardEnd {
        int winner = 0;  // 0 for a draw
        DecidedBy how = DecidedBy::Time;
    };

    void onPlayed(ActionCode code, const PlayOutcome& outcome) override;
    Side peerSide() const override;
    [[nodiscard]] std::optional<CodeError> takeFromPeer(ActionCode code) override;
    void peerEnded(const std::string& notice) override;
    // Sets the position, the history and the clocks to the record's first `count` actions.
    bool rewindTo(const GameRecord& record, std::size_t count);
    void endOffBoard(int winner, DecidedBy how, Millis now);
    void push(MatchEvent event) { events.push_back(std::move(event)); }

    Position pos = Position::start();
    Position before = Position::start();  // the position before the code being applied
    ActionChannel channel{pos, this};
    std::array<Seat, 2> seats{Seat::Here, Seat::Here};
    std::unique_ptr<MatchRecorder> rec;
    MatchClock clocks;
    std::unique_ptr<PeerLink> link;
    bool peerOpen = false;
    std::deque<MatchEvent> events;
    std::optional<OffBoardEnd> offBoardEnd;
    long played = 0;
    Millis applyingAt = 0;  // `now` of the code being applied
    bool clockStarted = false;
    bool isPaused = false;
};
