/*
 * Counts action sequences recursively. Each action is played on a copy of the position, and depth
 * 1 returns the list size without playing.
 */
#include "rules/perft.h"

#include "rules/actions.h"
#include "rules/play.h"

std::uint64_t perft(const Position& pos, int depth) {
    if (depth <= 0) return 1;
    ActionList list;
    legalActions(pos, list);
    if (depth == 1) return list.size();
    std::uint64_t n = 0;
    for (ActionCode code : list) {
        Position next = pos;
        play(next, code);
        n += perft(next, depth - 1);
    }
    return n;
}
