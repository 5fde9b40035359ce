/*
 * Counts the actions a takeback keeps. It replays the record once from its setup to learn who
 * moved before each action, then searches back for the latest action not made by the computer's
 * side.
 */
#include "match/core/match_rewind.h"

#include <vector>

#include "rules/actions.h"
#include "rules/play.h"

std::optional<std::size_t> takebackTarget(const GameRecord& record, int computerSide) {
    const std::size_t n = record.actions.size();
    if (n == 0) return std::nullopt;
    if (computerSide < 0) return n - 1;
    // The side to move before each action, found by playing the record once.
    std::optional<Position> pos = positionAfter(record, 0);
    if (!pos) return std::nullopt;
    std::vector<Side> mover;
    mover.reserve(n);
    for (const RecordedAction& action : record.actions) {
        mover.push_back(pos->toMove);
        play(*pos, action.code);
    }
    // Example: with the computer on the second side and movers first, second, first, second, k=3
    // is skipped and 2 is returned, so two actions are kept.
    for (std::size_t k = n; k-- > 0;)
        if (mover[k] != computerSide) return k;
    return std::nullopt;
}
