#pragma once
// ActionChannel: the one road of every change of a match. Local actions are submitted (sent to
// the peer first, then recorded and applied); a peer's codes are polled (checked, recorded,
// applied); the setup stream comes from a board file or from the peer. The history ring keeps
// the last 512 codes that passed.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "formations/core/setup_reader.h"
#include "rules/action_code.h"
#include "rules/play.h"
#include "rules/position.h"

class ActionChannel;

// Who hears of every code the channel plays: the match scene, which turns the outcome into its
// notice, sound and effects. Absent for tools and tests that only need the position.
class PlayObserver {
public:
    virtual ~PlayObserver() = default;
    virtual void onPlayed(ActionCode code, const PlayOutcome& outcome) = 0;
};

// The connection side of a channel, supplied by online play. Absent in a match at one PC.
class PeerLink {
public:
    virtual ~PeerLink() = default;
    // Sends one code to the peer (4 bytes, little-endian). Failures surface at the next poll.
    virtual void send(ActionCode code) = 0;
    // Takes at most one complete code from the peer, checks it, and hands it to the channel
    // (record + apply); returns 1 when that code was the end-of-setup marker, else 0.
    virtual int poll(ActionChannel& channel) = 0;
    // Closes the connection (the player returned to the title); the channel's peers become -1.
    virtual void close(ActionChannel& channel) = 0;
};

class ActionChannel {
public:
    // A channel that plays every code on `position` and tells `observer` (may be null).
    explicit ActionChannel(Position& position, PlayObserver* observer = nullptr);

    const Position& position() const { return pos; }
    // True when the side (1 first, 0 second) is played by a player at this PC (not by the peer,
    // not by the computer).
    bool isLocal(std::uint8_t side) const;
    // A local Move or Drop: send to the peer, record, apply. A code that fails the structural
    // check (see applyCode) is neither sent nor recorded and is returned.
    [[nodiscard]] std::optional<CodeError> submit(ActionCode code);
    // The same for the code with these digits (see encodeCode).
    [[nodiscard]] std::optional<CodeError> submit(int type, int kind, int d3, int d2, int d1,
                                                  int d0) {
        return submit(encodeCode(type, kind, d3, d2, d1, d0));
    }
    // A code from elsewhere (a peer, a replay): structural check, then record and apply. A
    // refused code changes nothing, the ring included. The caller checks legality first
    // (checkPlayCode / checkSetupCode in rules/actions.h).
    [[nodiscard]] std::optional<CodeError> recordAndApply(ActionCode code);
    // Writes a code into the ring.
    void record(ActionCode code);
    // The element before historyNext: the code recorded last.
    ActionCode lastRecorded() const;
    // Plays a code on the position and tells the observer. A code that fails the structural
    // check (see CodeError) changes nothing and is returned as the error.
    [[nodiscard]] std::optional<CodeError> applyCode(ActionCode code);
    // The setup ended without its marker (the peer went away): settle it from what was placed,
    // as the marker would (applied, not recorded in the ring).
    void endSetupWithoutMarker() { (void)applyCode(EndOfSetupCode); }
    // Reads the setup from a board file as readSetup passes it: each valid setup code
    // (checkSetupCode) is recorded, sent to the peer when there is one, and applied; invalid
    // records are skipped and not sent. The end marker is recorded, sent and applied after a
    // Complete read, and also after a Truncated one and when the file cannot be opened, so that
    // a waiting peer always ends its setup. `keepGoing` is asked before each record (the window is
    // still open); Closed sends nothing more. An empty path receives the setup from the link
    // instead (pollPeer until the marker; CannotOpen when there is no link).
    SetupStatus loadSetup(const std::filesystem::path& boardFile,
                          const std::function<bool()>& keepGoing = {});
    // Online: one poll of the peer (see PeerLink::poll); 0 when there is no link.
    int pollPeer();

    int firstPeer = -1;     // connection to a remote first player, or -1
    int secondPeer = -1;    // connection to a remote second player, or -1
    int computerSide = -1;  // the side the computer plays at this PC (1 first, 0 second), or -1
    std::array<ActionCode, 512> history;
    int historyNext = 0;
    PeerLink* link = nullptr;  // not owned
    // Hears every code the channel plays before the observer does (the match's record, which is
    // then written before a victory notice waits for the player), or null. Not owned.
    PlayObserver* recorder = nullptr;

private:
    Position& pos;
    PlayObserver* observer;
};
