#pragma once
// Both sides' clocks in an arena game, by the rules the match's clocks keep: the main time is
// spent first, then byoyomi periods (one used only when an action overruns it; the flag falls
// with the last), and a Fischer increment is added after each action made in time. The
// referee charges each action's thinking as it measured it.

#include <array>
#include <cstdint>

#include "engine/time_budget.h"
#include "records/time_control.h"
#include "rules/piece_byte.h"

class ArenaClock {
public:
    // Both sides at the start of a game under `control` (assumed valid).
    explicit ArenaClock(const TimeControl& control);

    bool timed() const { return control.kind != TimeControlKind::None; }
    // Charges `side` with an action that took `elapsedMs`; false when its flag fell during it
    // (never for an untimed game).
    bool charge(Side side, std::int64_t elapsedMs);
    // What `side` has as its turn begins, as the engine budgets from it: the main time left,
    // the increment, and the period that follows when a period is left.
    engine::ClockState state(Side side) const;

private:
    struct SideTime {
        std::int64_t main = 0;
        int periods = 0;
    };
    TimeControl control;
    std::array<SideTime, 2> sides{};
};
