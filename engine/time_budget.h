#pragma once
// How long the engine may think on a clock: the budget for one action from the time the side
// to move has left, its increment and its byoyomi. Used by the match against the computer and
// by kolvaro-engine's `go btime wtime binc winc byoyomi`; the level's own limit still applies.

#include <cstdint>

#include "engine/search.h"

namespace engine {

// What the side to move has on its clock, in milliseconds.
struct ClockState {
    std::int64_t remaining = 0;  // main time left (0 once it is spent)
    std::int64_t increment = 0;  // added after each action (Fischer)
    std::int64_t byoyomi = 0;    // one period's length once the main time is spent, 0 for none
};

// Time kept back from every budget for what follows the search: making the action, the frame
// that shows it, a scheduler that is late. A budget never reaches into it.
constexpr std::int64_t safetyMargin = 150;

// The milliseconds the engine may think for one action: a share of the main time (more when
// an increment refills it), and within byoyomi the period less the margin. Never more than can
// be spent without the flag falling, and at least 10 ms so a search always returns an action.
std::int64_t thinkingBudget(const ClockState& clock);

// `limits` with the time limit brought within `budgetMs` (at least 1 ms): a search that would
// think longer, or without a time limit, stops at the budget with its best action so far; one
// that thinks less keeps its own limit. The depth and node limits are kept.
Limits withinBudget(Limits limits, std::int64_t budgetMs);

}  // namespace engine
