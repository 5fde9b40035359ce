#pragma once
// What the fuzz targets share: a position with its channel, a check that stops the run with a
// finding, and the state a code can change, to see that a refused code changed nothing.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "match/core/action_channel.h"
#include "match/core/peer_link.h"
#include "rules/actions.h"

namespace fuzz {

struct Session {
    Position pos = Position::start();
    ActionChannel channel{pos};
};

// The session as a peer link's intake sees it: the peer plays `side`; a lost link is not
// expected (the intake never reports one).
struct SessionPeer : PeerSink {
    SessionPeer(Session& s, Side side) : s(s), side(side) {}
    const Position& position() const override { return s.pos; }
    Side peerSide() const override { return side; }
    std::optional<CodeError> takeFromPeer(ActionCode code) override {
        return s.channel.recordAndApply(code);
    }
    void peerEnded(const std::string&) override {}
    Session& s;
    Side side;
};

inline void check(bool ok) {
    if (!ok) std::abort();
}

// Everything of a session a code can change.
struct Snapshot {
    Position pos;
    int historyNext;
    bool operator==(const Snapshot&) const = default;
};

inline Snapshot snapshot(const Session& s) {
    return {s.pos, s.channel.historyNext()};
}

// Only known pieces on the board, counts 0..99, a side to move, the hash and the cell sets in
// step with the cells.
inline void checkInvariants(const Session& s) {
    for (PieceByte p : s.pos.cells) check(!p || isKnownKind(piece_byte::kindCode(p)));
    check(s.pos.isConsistent());
}

// The invariants cost more than a step of play: a run checks them every 32nd step and once more
// when it ends, however it ends. A position left inconsistent still fails the run that broke it
// (nothing repairs the hash or the cell sets once they are out of step), and the run is then
// several times faster.
class InvariantWatch {
public:
    explicit InvariantWatch(const Session& s) : s(s) {}
    ~InvariantWatch() { checkInvariants(s); }
    InvariantWatch(const InvariantWatch&) = delete;
    InvariantWatch& operator=(const InvariantWatch&) = delete;
    void step() {
        if (++steps % 32 == 0) checkInvariants(s);
    }

private:
    const Session& s;
    int steps = 0;
};

// The hand counts of a side as a board file carries them.
inline std::array<int, 16> countsOf(const Position& pos, Side side) {
    std::array<int, 16> out{};
    for (int e = 0; e < 16; ++e) out[static_cast<std::size_t>(e)] = pos.handCount(side, e);
    return out;
}

// The legal actions of a position, in one list kept for the whole run (a target is one thread):
// no allocation and no fresh 10 KB of stack to poison per call.
inline const ActionList& legalList(const Position& pos) {
    static ActionList list;
    legalActions(pos, list);
    return list;
}

}  // namespace fuzz
