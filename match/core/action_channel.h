#pragma once
// ActionChannel: the record-and-apply step under a match. Each code that passes the structural
// check is written into the history ring (the last 512 codes), played on the position, and told
// to the observer with what it did. The Match owns one for its position; tools and tests that
// need only a position and its history use one directly.

#include <array>
#include <cstdint>
#include <optional>

#include "rules/action_code.h"
#include "rules/play.h"
#include "rules/position.h"

// Who hears of every code the channel plays (the match, which turns it into events).
class PlayObserver {
public:
    virtual ~PlayObserver() = default;
    virtual void onPlayed(ActionCode code, const PlayOutcome& outcome) = 0;
};

class ActionChannel {
public:
    static constexpr std::size_t ringSize = 512;

    // A channel that plays every code on `position` and tells `observer` (may be null).
    explicit ActionChannel(Position& position, PlayObserver* observer = nullptr);

    const Position& position() const { return pos; }
    // Structural check, then record and apply. A refused code changes nothing, the ring
    // included. The caller checks legality first (checkPlayCode / checkSetupCode in
    // rules/actions.h).
    [[nodiscard]] std::optional<CodeError> recordAndApply(ActionCode code);
    // The same for the code with these digits (see encodeCode).
    [[nodiscard]] std::optional<CodeError> submit(int type, int kind, int d3, int d2, int d1,
                                                  int d0) {
        return recordAndApply(encodeCode(type, kind, d3, d2, d1, d0));
    }
    // Plays a code on the position without recording it, and tells the observer. A code that
    // fails the structural check changes nothing and is returned as the error.
    [[nodiscard]] std::optional<CodeError> applyCode(ActionCode code);
    // The setup ended without its marker (the peer went away): settle it from what was placed,
    // as the marker would (applied, not recorded in the ring).
    void endSetupWithoutMarker() { (void)applyCode(EndOfSetupCode); }
    // Empties the ring and writes `codes` into it, as if they had passed (a position made
    // afresh from a record).
    template <typename Codes>
    void restart(const Codes& codes) {
        ring.fill(-1);
        next = 0;
        for (ActionCode code : codes) record(code);
    }
    // Writes a code into the ring without applying it.
    void record(ActionCode code);

    // The code recorded last (-1 when none).
    ActionCode lastRecorded() const;
    // The ring's write index: how many codes were recorded, modulo the ring's size.
    int historyNext() const { return next; }
    // The ring's entry `i` (0..511), -1 where nothing was written.
    ActionCode recordedAt(std::size_t i) const { return ring[i % ringSize]; }

private:
    Position& pos;
    PlayObserver* observer;
    std::array<ActionCode, ringSize> ring;
    int next = 0;
};
