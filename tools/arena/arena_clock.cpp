/*
 * Holds each side's remaining main time in milliseconds and its unused byoyomi periods, both set
 * from the time control at construction; charge draws an action's time first from main time and
 * then from periods, and state turns the same numbers into what the engine budgets from.
 */
#include "tools/arena/arena_clock.h"

#include <algorithm>

namespace {
constexpr std::int64_t msPerSecond = 1000;
}  // namespace

ArenaClock::ArenaClock(const TimeControl& control) : control(control) {
    // Negative settings count as zero, and periods exist only under byoyomi with a positive period
    // length, so charge never divides by a period of zero length.
    const SideTime start{std::int64_t{std::max(control.mainSeconds, 0)} * msPerSecond,
                         control.kind == TimeControlKind::Byoyomi && control.periodSeconds > 0
                             ? std::max(control.periods, 0)
                             : 0};
    sides = {start, start};
}

bool ArenaClock::charge(Side side, std::int64_t elapsedMs) {
    if (!timed()) return true;
    SideTime& time = sides[side];
    const std::int64_t elapsed = std::max<std::int64_t>(elapsedMs, 0);
    const std::int64_t fromMain = std::min(time.main, elapsed);
    time.main -= fromMain;
    const std::int64_t over = elapsed - fromMain;
    if (over > 0) {
        // Each whole period overrun is used up; the flag falls with the last one.
        const std::int64_t period = std::int64_t{control.periodSeconds} * msPerSecond;
        // Example: 10 s periods, 3 left, 25000 ms over main time: 25000 / 10000 = 2 periods used,
        // 1 left; 30000 ms over uses all 3 and the flag falls.
        if (time.periods == 0 || over / period >= time.periods) {
            time.periods = 0;
            return false;
        }
        time.periods -= static_cast<int>(over / period);
    }
    // The increment is reached only when the action ended in time, since a fallen flag returns
    // above.
    if (control.kind == TimeControlKind::Fischer)
        time.main += std::int64_t{control.incrementSeconds} * msPerSecond;
    return true;
}

engine::ClockState ArenaClock::state(Side side) const {
    engine::ClockState clock;
    clock.remaining = sides[side].main;
    if (control.kind == TimeControlKind::Fischer)
        clock.increment = std::int64_t{control.incrementSeconds} * msPerSecond;
    // A period length is reported only while a period is left.
    if (sides[side].periods > 0) clock.byoyomi = std::int64_t{control.periodSeconds} * msPerSecond;
    return clock;
}
