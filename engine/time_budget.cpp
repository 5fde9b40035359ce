#include "engine/time_budget.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {
// A match of this game rarely lasts past 60 actions a side; a thirtieth of the main time leaves
// room for the long middle of the match.
constexpr std::int64_t mainShareDivisor = 30;
constexpr std::int64_t minimumBudget = 10;
}  // namespace

std::int64_t thinkingBudget(const ClockState& clock) {
    const std::int64_t remaining = std::max<std::int64_t>(clock.remaining, 0);
    const std::int64_t increment = std::max<std::int64_t>(clock.increment, 0);
    const std::int64_t byoyomi = std::max<std::int64_t>(clock.byoyomi, 0);
    // The increment comes only after the action, so it refills later budgets, never this one's
    // ceiling. A byoyomi period is spent without loss when the action comes within it.
    std::int64_t budget = remaining / mainShareDivisor + increment * 3 / 4;
    if (byoyomi > 0) budget = remaining / mainShareDivisor + byoyomi - safetyMargin;
    const std::int64_t ceiling = remaining + byoyomi - safetyMargin;
    return std::max(minimumBudget, std::min(budget, ceiling));
}

Limits withinBudget(Limits limits, std::int64_t budgetMs) {
    const int cap = static_cast<int>(std::clamp<std::int64_t>(budgetMs, 1, INT32_MAX));
    limits.movetimeMs = limits.movetimeMs > 0 ? std::min(limits.movetimeMs, cap) : cap;
    return limits;
}

}  // namespace engine
