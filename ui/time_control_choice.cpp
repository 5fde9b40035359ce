// The presets of the time control and their wording.

#include "ui/time_control_choice.h"

#include <algorithm>
#include <array>

#include "platform/language.h"

namespace {

using K = TimeControlKind;

// The list order is the stepping order, starting from the default (no clocks). The entry {Byoyomi,
// 600, 0, 3, 30} reads "10分 + 30秒×3".
constexpr std::array<TimeControl, 8> presets = {{
    {},                        // no clocks
    {K::SuddenDeath, 5 * 60},  // a quick game that must end
    {K::SuddenDeath, 10 * 60},
    {K::Fischer, 3 * 60, 2},  // blitz with a little added each action
    {K::Fischer, 10 * 60, 5},
    {K::Byoyomi, 10 * 60, 0, 3, 30},
    {K::Byoyomi, 0, 0, 1, 10},  // every action within ten seconds
    {K::Byoyomi, 0, 0, 1, 30},
}};

}  // namespace

std::span<const TimeControl> timeControlPresets() {
    return presets;
}

TimeControl nextTimeControl(const TimeControl& current) {
    // Matching uses TimeControl equality. A value not in the list, and the last preset, both lead
    // back to presets[0].
    const auto at = std::find(presets.begin(), presets.end(), current);
    if (at == presets.end()) return presets[0];
    return std::next(at) == presets.end() ? presets[0] : *std::next(at);
}

// For 90 seconds: minutes 1, rest 30. The inner fillIn puts 1 into the first slot, the outer puts
// 30 into the second, giving "1分30秒". Zero seconds gives "0秒".
std::string durationText(int seconds) {
    const int minutes = seconds / 60, rest = seconds % 60;
    if (minutes == 0) return fillIn(tr("{}秒"), std::to_string(rest));
    if (rest == 0) return fillIn(tr("{}分"), std::to_string(minutes));
    return fillIn(fillIn(tr("{}分{}秒"), std::to_string(minutes)), std::to_string(rest));
}

std::string timeControlKindText(const TimeControl& c) {
    switch (c.kind) {
    case K::None: return trc("time control", "なし");
    case K::SuddenDeath: return tr("切れ負け");
    case K::Fischer: return tr("フィッシャー");
    case K::Byoyomi: return tr("秒読み");
    }
    // Reached only for a kind value outside the four enumerators.
    return std::string();
}

std::string timeControlTimesText(const TimeControl& c) {
    switch (c.kind) {
    case K::None: return std::string();
    case K::SuddenDeath: return durationText(c.mainSeconds);
    case K::Fischer:
        return fillIn(fillIn(tr("{} + 1手{}"), durationText(c.mainSeconds)),
                      durationText(c.incrementSeconds));
    case K::Byoyomi: {
        std::string periods = durationText(c.periodSeconds);
        // "×n" is added only when periods is not 1, so one 10-second period reads "10秒". A main
        // time of 0 drops the "main + " part.
        if (c.periods != 1) periods += "\u00d7" + std::to_string(c.periods);
        if (c.mainSeconds == 0) return periods;
        return durationText(c.mainSeconds) + " + " + periods;
    }
    }
    return std::string();
}

std::string timeControlText(const TimeControl& c) {
    const std::string times = timeControlTimesText(c);
    // None has empty times, so the line is the kind alone with no trailing space.
    return times.empty() ? timeControlKindText(c) : timeControlKindText(c) + " " + times;
}
