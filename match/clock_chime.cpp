// Counting a clock's last seconds aloud.

#include "match/clock_chime.h"

namespace {

using Millis = MatchClock::Millis;

// The time that runs out on the running side's clock, or -1 when its running out ends nothing:
// byoyomi's main time is followed by the periods.
Millis runningOut(const MatchClock& clock, Side side, Millis now) {
    const Millis main = clock.mainLeft(side, now);
    if (clock.control().kind != TimeControlKind::Byoyomi) return main;
    return main > 0 ? -1 : clock.periodLeft(side, now);
}

}  // namespace

Chime ClockChime::step(const MatchClock& clock, Millis now) {
    if (!clock.timed() || !clock.running() || clock.flagFallen(clock.runningSide(), now)) {
        counting = false;
        return Chime::None;
    }
    const Side mover = clock.runningSide();
    const Millis left = runningOut(clock, mover, now);
    if (left < 0) {
        counting = false;
        return Chime::None;
    }
    const Millis seconds = (left + 999) / 1000;
    const int periods = clock.periodsLeft(mover, now);
    // A new turn, or a new period, starts the count afresh: the seconds it opens with ring not.
    const bool fresh = !counting || mover != side || periods != periodsLeft || seconds > shown;
    const Millis before = shown;
    counting = true;
    side = mover;
    periodsLeft = periods;
    shown = seconds;
    if (fresh || seconds == before || seconds > countedSeconds) return Chime::None;
    return seconds <= 1 ? Chime::Last : Chime::Count;
}

void ClockChime::play(Chime chime, const InterfaceSounds& sounds) {
    if (chime == Chime::Count) platform::playSound(sounds.chime);
    if (chime == Chime::Last) platform::playSound(sounds.chimeLast);
}
