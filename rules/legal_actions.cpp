// The generation of every legal action, apart from the checks in actions.cpp: the fuzz build
// traces comparisons in the checks but not in this loop over cell sets.

#include "rules/actions.h"
#include "rules/families.h"

namespace {

// The digits 0..1 of a code: the cell it names last.
constexpr int cellDigits(Square s) {
    return 10 * squareX(s) + squareY(s);
}

// The digits 2..3 of a Move: the cell it starts from.
constexpr int fromDigits(Square s) {
    return 1000 * squareX(s) + 100 * squareY(s);
}

}  // namespace

void legalActions(const Position& pos, ActionList& out) {
    out.clear();
    if (!pos.running) return;
    const Side side = pos.toMove;
    cell_set::forEach(pos.occupied[side], [&](Square from) {
        const PieceByte piece = pos.at(from);
        const int base = fromDigits(from);
        const CellSet targets = moveTargets(pos, from);
        const int kind = piece_byte::kindCode(piece);
        if (kind == kinds::ChessPawn || shogiPromotedKind(kind)) {
            cell_set::forEach(targets, [&](Square to) {
                const PromotionChoices choices = promotionChoices(pos, from, to);
                for (int i = 0; i < choices.count; ++i)
                    out.push(base + cellDigits(to) +
                             10000 * choices.kinds[static_cast<std::size_t>(i)]);
            });
        } else {
            cell_set::forEach(targets, [&](Square to) { out.push(base + cellDigits(to)); });
        }
    });
    for (int e = 0; e < handEntryCount; ++e) {
        if (pos.handCount(side, e) <= 0) continue;
        const int base = 10000000 + 10000 * handEntryKinds[static_cast<std::size_t>(e)];
        cell_set::forEach(dropTargets(pos, side, e),
                          [&](Square to) { out.push(base + cellDigits(to)); });
    }
}

bool hasLegalAction(const Position& pos) {
    if (!pos.running) return false;
    const Side side = pos.toMove;
    // Most positions answer here: a piece in hand other than a disc may go on any empty cell.
    const bool anyEmpty = pos.empty() != 0;
    for (int e = 0; anyEmpty && e < handEntryCount; ++e)
        if (pos.handCount(side, e) > 0 &&
            handEntryKinds[static_cast<std::size_t>(e)] != kinds::Disc)
            return true;
    for (CellSet own = pos.occupied[side] & ~(pos.stones[side] | pos.discs[side]); own;
         own &= own - 1)
        if (moveTargets(pos, static_cast<Square>(cell_set::lowest(own)))) return true;
    for (int e = 0; e < handEntryCount; ++e)
        if (pos.handCount(side, e) > 0 && dropTargets(pos, side, e)) return true;
    return false;
}
