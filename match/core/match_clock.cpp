/*
 * Keeps each side's time as main milliseconds plus byoyomi periods. Time is charged for good only
 * by press(); at() adds the running turn's thinking whenever a reader asks. Each press saves both
 * sides' times and the mover before charging, and takeBack restores the newest of these and
 * restarts that mover's clock.
 */
#include "match/core/match_clock.h"

#include <algorithm>

MatchClock::MatchClock(TimeControl control) : timeControl(control) {
    // A period of nothing could never be kept: read it as no byoyomi at all.
    if (timeControl.kind == TimeControlKind::Byoyomi && timeControl.periodSeconds <= 0)
        timeControl.periods = 0;
    const SideTime start{
        Millis{std::max(timeControl.mainSeconds, 0)} * 1000,
        timeControl.kind == TimeControlKind::Byoyomi ? std::max(timeControl.periods, 0) : 0};
    sides = {start, start};
}

MatchClock::SideTime MatchClock::charged(SideTime time, Millis elapsed) const {
    if (!timed() || elapsed <= 0) return time;
    const Millis fromMain = std::min(std::max<Millis>(time.main, 0), elapsed);
    const Millis over = elapsed - fromMain;
    time.main -= fromMain;
    if (over <= 0) return time;
    if (time.periods > 0) {
        // Each whole period overrun is used up; the flag falls with the last one.
        time.periods -= static_cast<int>(std::min<Millis>(over / periodLength(), time.periods));
        if (time.periods > 0) return time;
    }
    time.main = -over;  // spent beyond everything: the flag has fallen
    return time;
}

MatchClock::SideTime MatchClock::at(Side side, Millis now) const {
    const SideTime time = sides[side];
    if (side != mover) return time;
    return charged(time, turnElapsed + (isRunning ? now - startedAt : 0));
}

void MatchClock::start(Side side, Millis now) {
    // Restarting the same side, as a resume does, keeps its earlier thinking this turn; a new side
    // starts from 0.
    if (side != mover) turnElapsed = 0;
    mover = side;
    startedAt = now;
    isRunning = true;
}

MatchClock::Millis MatchClock::press(Millis now) {
    if (!isRunning) return 0;
    const Millis thinking = turnElapsed + (now - startedAt);
    // The snapshot is taken before charging, so takeBack returns the times exactly as they were
    // before this action.
    pressed.push_back({sides, mover});
    SideTime& time = sides[mover];
    time = charged(time, thinking);
    // The increment is added only when main time remains, so a fallen flag is not lifted.
    if (timeControl.kind == TimeControlKind::Fischer && time.main > 0)
        time.main += Millis{std::max(timeControl.incrementSeconds, 0)} * 1000;
    turnElapsed = 0;
    mover = opposite(mover);
    startedAt = now;
    return thinking;
}

void MatchClock::stop(Millis now) {
    if (!isRunning) return;
    turnElapsed += now - startedAt;
    isRunning = false;
}

bool MatchClock::takeBack(Millis now) {
    if (pressed.empty()) return false;
    sides = pressed.back().before;
    mover = pressed.back().mover;
    pressed.pop_back();
    turnElapsed = 0;
    startedAt = now;
    isRunning = true;
    return true;
}

bool MatchClock::flagFallen(Side side, Millis now) const {
    if (!timed()) return false;
    const SideTime time = at(side, now);
    return time.main <= 0 && time.periods <= 0;
}

MatchClock::Millis MatchClock::mainLeft(Side side, Millis now) const {
    return std::max<Millis>(at(side, now).main, 0);
}

int MatchClock::periodsLeft(Side side, Millis now) const {
    return at(side, now).periods;
}

MatchClock::Millis MatchClock::periodLeft(Side side, Millis now) const {
    if (timeControl.kind != TimeControlKind::Byoyomi || periodLength() <= 0) return 0;
    const SideTime time = at(side, now);
    if (time.main > 0 || time.periods <= 0) return 0;
    // The thinking of this turn beyond the main time, less the periods it used up.
    const Millis turn = side == mover ? turnElapsed + (isRunning ? now - startedAt : 0) : 0;
    // Example: 10 s of main stored, period 30 s, 45 s thought this turn. Over is 35 s, one period
    // is used, and 30 - 5 = 25 s remain in the current one.
    const Millis over = std::max<Millis>(turn - std::max<Millis>(sides[side].main, 0), 0);
    return periodLength() - over % periodLength();
}

engine::ClockState MatchClock::engineClock(Millis now) const {
    engine::ClockState clock;
    clock.remaining = mainLeft(mover, now);
    if (timeControl.kind == TimeControlKind::Fischer)
        clock.increment = Millis{std::max(timeControl.incrementSeconds, 0)} * 1000;
    // While the main time lasts, a whole period still follows it.
    if (periodsLeft(mover, now) > 0)
        clock.byoyomi = clock.remaining > 0 ? periodLength() : periodLeft(mover, now);
    return clock;
}
