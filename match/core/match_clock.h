#pragma once
// The two clocks of a timed match: the time controls a player can choose before a match, the
// time each side has left, and the side whose flag has fallen. Times are milliseconds of a
// steady clock that the owner reads and passes in (tests pass a fake one), never frames, so a
// slow or hidden window does not slow the clocks.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/time_budget.h"
#include "records/time_control.h"
#include "rules/piece_byte.h"

// Both sides' clocks. A clock runs only for the side to move, from start() or the other side's
// press(); every press is kept, so a takeback gives the time of the actions taken back.
class MatchClock {
public:
    using Millis = std::int64_t;

    explicit MatchClock(TimeControl control = {});

    const TimeControl& control() const { return timeControl; }
    bool timed() const { return timeControl.kind != TimeControlKind::None; }
    // The side whose clock runs, or no side (before the start and after stop()).
    bool running() const { return isRunning; }
    Side runningSide() const { return mover; }

    // The clock of `side` starts at `now` (the match begins, or goes on after a pause).
    void start(Side side, Millis now);
    // The running side made its action at `now`: its thinking time is charged (the main time
    // first, then byoyomi), the increment added, and the other side's clock starts. Returns
    // the thinking time; 0 when no clock runs.
    Millis press(Millis now);
    // Charges the running side's time up to `now` and stops both clocks (the match ended, or
    // the players paused it).
    void stop(Millis now);
    // Takes back the last action pressed: both sides get the time they had before it, and the
    // clock of the side who made it runs again from `now`. False when nothing was pressed.
    bool takeBack(Millis now);

    // True when `side`'s flag has fallen by `now`: its main time and every byoyomi period are
    // spent. Never for an untimed match.
    bool flagFallen(Side side, Millis now) const;
    // What `side` has at `now`, for the display: the main time left, the byoyomi periods left,
    // and the time left in the current period (0 while the main time lasts).
    Millis mainLeft(Side side, Millis now) const;
    int periodsLeft(Side side, Millis now) const;
    Millis periodLeft(Side side, Millis now) const;
    // The running side's clock as the engine budgets its thinking from it.
    engine::ClockState engineClock(Millis now) const;

private:
    struct SideTime {
        Millis main = 0;  // may go below 0 only when the flag has fallen
        int periods = 0;  // byoyomi periods not yet used
    };
    struct Pressed {
        std::array<SideTime, 2> before;
        Side mover;
    };

    // `time` after `elapsed` more of thinking.
    SideTime charged(SideTime time, Millis elapsed) const;
    // `side`'s time as it stands at `now` (the running side's thinking so far charged).
    SideTime at(Side side, Millis now) const;
    Millis periodLength() const { return Millis{timeControl.periodSeconds} * 1000; }

    TimeControl timeControl;
    std::array<SideTime, 2> sides{};
    std::vector<Pressed> pressed;
    bool isRunning = false;
    Side mover = FirstSide;
    Millis startedAt = 0;
    Millis turnElapsed = 0;  // the mover's thinking this turn before the clock was last stopped
};
