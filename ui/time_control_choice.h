#pragma once
// The time controls a player picks from before a match at this PC or against the computer, and
// how a time control reads on screen. The board selection cycles through the presets; a time
// control read from option.dat that is none of them is shown as it is until the next step.

#include <span>
#include <string>

#include "records/time_control.h"

// The presets in the order a step goes through them, none first. Every one is valid.
std::span<const TimeControl> timeControlPresets();
// The preset after `current` (the first after the last); the first preset but none after a time
// control that is none of them.
TimeControl nextTimeControl(const TimeControl& current);
// The kind of a time control as a player reads it, in the current language: "なし", "切れ負け",
// "フィッシャー", "秒読み".
std::string timeControlKindText(const TimeControl& control);
// Its times: "5分", "3分 + 1手2秒", "10分 + 30秒×3", "10秒"; empty for none.
std::string timeControlTimesText(const TimeControl& control);
// Both in one line: "切れ負け 5分", "秒読み 10分 + 30秒×3", "なし".
std::string timeControlText(const TimeControl& control);
// A duration in whole seconds as the time control's text spells it: "5分", "1分30秒", "45秒".
std::string durationText(int seconds);
