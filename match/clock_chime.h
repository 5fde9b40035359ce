#pragma once
// ClockChime: the last seconds of a timed match counted aloud. While the running side's time runs
// out (a byoyomi period, or the main time of sudden death and Fischer) each of its last five
// seconds rings the short chime as it begins, and the very last the higher, longer one. The match
// scene steps it every frame with the clock and the steady clock's now; it keeps only which
// second it rang last, so the clock itself is never changed.

#include "match/core/match_clock.h"
#include "ui/interface_sounds.h"

enum class Chime {
    None,
    Count,  // one of the last seconds, 5..2
    Last,   // the last second
};

class ClockChime {
public:
    // The seconds counted aloud: the last this many of the time that runs out.
    static constexpr int countedSeconds = 5;

    // What rings at `now`: the chime of the second the running side's countdown has reached
    // since the last step, once per second; None when it reached none (or several were skipped
    // over by a stalled frame, the latest rings once).
    Chime step(const MatchClock& clock, MatchClock::Millis now);
    // Plays `chime` with the interface's sounds (their volume is the player's).
    static void play(Chime chime, const InterfaceSounds& sounds);

private:
    bool counting = false;  // a countdown of this turn is followed
    Side side = FirstSide;
    int periodsLeft = 0;
    MatchClock::Millis shown = 0;  // whole seconds shown at the last step
};
