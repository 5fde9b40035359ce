#pragma once
// RecordClock: the clocks of a timed record as they stood at one of its actions, for the replay
// viewer. The record's TimeControl tag gives the clocks; each action's "[time S.mmm]" is replayed
// through a MatchClock on a fake steady clock, so the viewer shows what the players saw. A record
// without a time control (or with none) has no clocks; an action without a time took none. At the
// end of a match lost on time the side to move's flag has fallen.

#include <cstddef>
#include <optional>

#include "match/core/match_clock.h"
#include "records/record.h"

struct RecordClock {
    MatchClock clock;            // the side to move's clock runs from `now`
    MatchClock::Millis now = 0;  // the fake clock's time after the actions replayed
};

// The clocks after the first `count` actions of `record` (clamped to its length), the first of
// them made by `firstMover`; nothing when the record is not timed.
std::optional<RecordClock> recordClockAt(const GameRecord& record, std::size_t count,
                                         Side firstMover);
