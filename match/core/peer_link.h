#pragma once
// The connection side of a match, supplied by online play, and what the link may do to the
// match it serves. The link never writes the match's state: it hands each code it took to the
// match (which checks, records and applies it) and reports its own end; the match decides what
// follows (the peer's side is played at this PC from then on).

#include <optional>
#include <string>

#include "rules/action_code.h"
#include "rules/actions.h"
#include "rules/position.h"

// The match as its peer link sees it.
class PeerSink {
public:
    virtual ~PeerSink() = default;
    // The match's position, for the checks of what the peer may send now.
    virtual const Position& position() const = 0;
    // The side the peer plays.
    virtual Side peerSide() const = 0;
    // A checked code from the peer: the match's structural check, then record and apply. A
    // refused code changes nothing and is returned.
    [[nodiscard]] virtual std::optional<CodeError> takeFromPeer(ActionCode code) = 0;
    // The link ended (the connection was lost, went silent or broke the protocol), with the
    // notice the player is to read. Not called for a close the match asked for.
    virtual void peerEnded(const std::string& notice) = 0;
};

class PeerLink {
public:
    virtual ~PeerLink() = default;
    // Sends one code to the peer (4 bytes, little-endian). Failures surface at the next poll.
    virtual void send(ActionCode code) = 0;
    // Takes at most one complete code from the peer, checks it, and hands it to the match;
    // returns 1 when that code was the end-of-setup marker, else 0.
    virtual int poll(PeerSink& match) = 0;
    // Closes the connection (the player returned to the title).
    virtual void close(PeerSink& match) = 0;
};
