#pragma once
// A match's time control and each action's thinking time, as a record keeps them: the tag
// "TimeControl" and a "[time S.mmm]" at the start of an action's comment. The match's clocks
// (match/core/match_clock.h) run by the same TimeControl.
//
//   TimeControl: none                 no clocks
//   TimeControl: sudden 600           600 s of main time for the whole match
//   TimeControl: fischer 300+5        300 s, and 5 s added after each action
//   TimeControl: byoyomi 600 3x30     600 s, then 3 periods of 30 s
//   4645 SPe3-e4 ; [time 12.345]      the action took 12.345 s of its side's clock

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How a match is timed.
enum class TimeControlKind : std::uint8_t {
    None,         // no clocks (the default)
    SuddenDeath,  // the main time for the whole match
    Fischer,      // the main time, and an increment added after each action
    Byoyomi,      // the main time, then periods of a fixed length; a period is used only when
                  // an action overruns it, and the flag falls when the last one is overrun
};

// A time control as the player chose it. The fields a kind does not use are 0.
struct TimeControl {
    TimeControlKind kind = TimeControlKind::None;
    int mainSeconds = 0;
    int incrementSeconds = 0;  // Fischer
    int periods = 0;           // Byoyomi: how many periods
    int periodSeconds = 0;     // Byoyomi: the length of one

    bool operator==(const TimeControl&) const = default;
};

// The bounds a time control is kept in: a day of main time, an hour of increment or period,
// 60 periods. A sudden-death match needs some main time; byoyomi needs at least one period.
constexpr int maxMainSeconds = 24 * 60 * 60;
constexpr int maxStepSeconds = 60 * 60;
constexpr int maxPeriods = 60;

// The TimeControl tag's value for `control` (see above). `control` is assumed to be valid.
std::string timeControlTag(const TimeControl& control);
// The time control a tag's value spells, or nothing when it spells none within the bounds.
std::optional<TimeControl> parseTimeControlTag(std::string_view value);
// True when `control` keeps the bounds and the unused fields are 0.
bool validTimeControl(const TimeControl& control);

// An action's comment with its thinking time in front: "[time S.mmm]", then the rest of the
// comment after a space (none when `rest` is empty). A negative time is written as 0.
std::string thinkingTimeComment(std::int64_t milliseconds, std::string_view rest = {});
// The thinking time at the start of an action's comment in milliseconds, or nothing when the
// comment does not start with one.
std::optional<std::int64_t> thinkingTimeOf(std::string_view comment);
