#pragma once
// What happened in a match, as the Match queues it for its scene: the scene drains the queue
// once a frame and chooses the notices, sounds and effects. Nothing here calls out.

#include <cstdint>
#include <string>

#include "formations/core/setup_reader.h"
#include "rules/action_code.h"
#include "rules/play.h"
#include "rules/position.h"

// Who plays a side: a player at this PC, the other PC over the connection, or the computer.
enum class Seat : std::uint8_t { Here, Peer, Computer };

// How a match was decided.
enum class DecidedBy : std::uint8_t {
    KingCaptured,  // the loser's last king was taken by a move
    KingEnclosed,  // ... removed, enclosed by a go stone
    KingTurned,    // ... turned by a reversi disc
    Time,          // the loser's flag fell
    Resigned,      // the loser gave up
};

struct MatchEvent {
    enum class Kind : std::uint8_t {
        Played,        // a Move or Drop: code, outcome, side, seat, thinking
        Decided,       // the match has a winner: side (the winner), how
        Standstill,    // the side to move had no legal action: drawn
        FlagFell,      // side's flag fell; a Decided follows unless the match could not be decided
        TimeDraw,      // the flag fell in a match that cannot be decided: drawn
        PeerLost,      // the connection ended: text is its notice; the side is played here now
        RecordFailed,  // the record cannot be written: text is the reason
        SetupEnded,    // the setup is complete (or settled from what came): setup
    };

    explicit MatchEvent(Kind kind = Kind::Played) : kind(kind) {}

    Kind kind;
    ActionCode code = -1;
    PlayOutcome outcome;
    Side side = FirstSide;
    Seat seat = Seat::Here;
    std::int64_t thinkingMs = 0;
    DecidedBy how = DecidedBy::KingCaptured;
    SetupStatus setup = SetupStatus::Complete;
    std::string text;
};
