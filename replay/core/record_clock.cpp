// Replaying a record's thinking times through the clocks.

#include "replay/core/record_clock.h"

#include <algorithm>

std::optional<RecordClock> recordClockAt(const GameRecord& record, std::size_t count,
                                         Side firstMover) {
    const std::string* tag = record.tag("TimeControl");
    if (!tag) return std::nullopt;
    const std::optional<TimeControl> control = parseTimeControlTag(*tag);
    if (!control || control->kind == TimeControlKind::None) return std::nullopt;
    RecordClock result{MatchClock(*control), 0};
    // The actions alternate from the first mover's, as the match's clock presses them.
    result.clock.start(firstMover, 0);
    count = std::min(count, record.actions.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<std::int64_t> ms = thinkingTimeOf(record.actions[i].comment);
        result.now += std::max<std::int64_t>(ms.value_or(0), 0);
        result.clock.press(result.now);
    }
    // A match lost on time ended while its last mover's opponent thought: at its end that
    // side's time has run out.
    const std::string* termination = record.tag("Termination");
    if (count == record.actions.size() && termination && *termination == "time") {
        const Side mover = result.clock.runningSide();
        result.now += result.clock.mainLeft(mover, result.now) +
                      MatchClock::Millis{result.clock.periodsLeft(mover, result.now)} *
                          control->periodSeconds * 1000;
    }
    return result;
}
