/*
 * Turns a position into a score: extractFeatures counts each feature for the first side minus the
 * second, and evaluate takes the dot product with a weight array and flips the sign when the
 * second side is to move. The weights are built at compile time from engine/weights.inc and handed
 * out by tunedWeights. pieceValue reuses the board-kind weights as a material value. groupOf and
 * turnCells feed the king-safety features against enemy stones and discs.
 */
#include "engine/evaluation.h"

#include <algorithm>
#include <iterator>

#include "rules/families.h"

namespace engine {

namespace {

// The include must list one weight per feature, in Feature order; the static_assert below refuses
// a build with the wrong count.
constexpr std::int32_t listedWeights[] = {
#include "engine/weights.inc"
};
static_assert(std::size(listedWeights) == FeatureCount, "engine/weights.inc: one weight a feature");

// Copies the list into a Weights array at compile time, so evaluate and pieceValue read constant
// data.
constexpr Weights committedWeights = [] {
    Weights w{};
    for (std::size_t i = 0; i < w.size(); ++i) w[i] = listedWeights[i];
    return w;
}();

// The 3x3 centre of the board.
constexpr CellSet centre = [] {
    CellSet set = 0;
    // Cells with x and y in 3..5: nine cells.
    for (int x = 3; x <= 5; ++x)
        for (int y = 3; y <= 5; ++y) set |= cell_set::of(makeSquare(x, y));
    return set;
}();

// The connected pieces of `side` (any game) that hold `at`.
CellSet groupOf(const Position& pos, Side side, Square at) {
    CellSet group = cell_set::of(at);
    // A flood fill: each pass adds the side's occupied neighbours, whatever their game, and ends
    // on the first pass that adds nothing. It runs at least once because grown starts at 0 and
    // group already holds `at`.
    for (CellSet grown = 0; grown != group;) {
        grown = group;
        group |= cell_set::neighbours(group) & pos.occupied[side];
    }
    return group;
}

// Empty cells from which a disc of `enemy` would turn the piece on `at` (owned by the other
// side): along each line, a run of the owner's pieces through `at`, closed by an enemy disc at
// one end and an empty cell at the other.
int turnCells(const Position& pos, Side enemy, Square at) {
    const Side owner = opposite(enemy);
    const int x = squareX(at), y = squareY(at);
    int cells = 0;
    // Each line is walked both ways from `at`, so a line adds at most one cell and the result is
    // 0..4.
    constexpr int dirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto& d : dirs) {
        // Walk both ways through the owner's pieces; look at what closes each end.
        int ends[2] = {0, 0};  // 0 edge or other, 1 empty, 2 enemy disc
        for (int way = 0; way < 2; ++way) {
            const int dx = way ? -d[0] : d[0], dy = way ? -d[1] : d[1];
            int tx = x + dx, ty = y + dy;
            while (tx >= 0 && tx < 9 && ty >= 0 && ty < 9 &&
                   cell_set::has(pos.occupied[owner], makeSquare(tx, ty))) {
                tx += dx, ty += dy;
            }
            // An end off the board leaves that way at 0, so the line cannot count; an end holding
            // an enemy piece that is not a disc also stays 0.
            if (tx < 0 || tx > 8 || ty < 0 || ty > 8) continue;
            const Square end = makeSquare(tx, ty);
            if (cell_set::has(pos.discs[enemy], end))
                ends[way] = 2;
            else if (!cell_set::has(pos.occupied[enemy], end))
                ends[way] = 1;
        }
        // Example: the owner's run has an enemy disc beyond its end one way (2) and an empty cell
        // the other way (1), so the empty cell counts.
        if ((ends[0] == 1 && ends[1] == 2) || (ends[0] == 2 && ends[1] == 1)) ++cells;
    }
    return cells;
}

}  // namespace

const Weights& tunedWeights() {
    return committedWeights;
}

void extractFeatures(const Position& pos, Features& out) {
    // Every feature below is added with +=, so the array starts at zero.
    out.fill(0);
    int attackers[2] = {0, 0};  // [side whose kings are attacked]
    int mobility[2] = {0, 0};
    CellSet kingCells[2] = {0, 0};
    // King cells are gathered first because the mobility pass below checks each piece's targets
    // against the other side's kings.
    for (int s = 0; s < 2; ++s)
        cell_set::forEach(pos.occupied[s], [&](Square sq) {
            if (piece_byte::isKingByte(pos.at(sq))) kingCells[s] |= cell_set::of(sq);
        });
    for (int s = 0; s < 2; ++s) {
        const int sign = s == FirstSide ? 1 : -1;
        cell_set::forEach(pos.occupied[s], [&](Square sq) {
            const PieceByte p = pos.at(sq);
            // Kind indices 1..22 fill BoardKind0 to BoardKind0 + 21.
            out[static_cast<std::size_t>(BoardKind0 + piece_byte::kindIndex(p) - 1)] +=
                static_cast<std::int16_t>(sign);
            // Stones and discs count as material but add no mobility and no attackers.
            if (pos.stones[s] & cell_set::of(sq) || pos.discs[s] & cell_set::of(sq)) return;
            const CellSet targets = moveTargets(pos, sq);
            mobility[s] += cell_set::count(targets);
            if (targets & kingCells[1 - s]) ++attackers[1 - s];
        });
        for (int e = 0; e < handEntryCount; ++e) {
            int n = pos.handCount(static_cast<Side>(s), e);
            // Entries 0 and 1 are capped: 64 stones in hand count as 12.
            if (e < 2) n = std::min(n, handStoneCap);
            out[static_cast<std::size_t>(HandEntry0 + e)] += static_cast<std::int16_t>(sign * n);
        }
        out[CentreControl] +=
            static_cast<std::int16_t>(sign * cell_set::count(pos.occupied[s] & centre));
    }
    for (int s = 0; s < 2; ++s) {
        const int sign = s == FirstSide ? 1 : -1;
        const Side side = static_cast<Side>(s);
        const Side enemy = opposite(side);
        out[KingAttackers] += static_cast<std::int16_t>(sign * attackers[s]);
        out[Mobility] += static_cast<std::int16_t>(sign * mobility[s]);
        const bool enemyStones = pos.handCount(enemy, 0) > 0;
        const bool enemyDiscs = pos.handCount(enemy, 1) > 0;
        CellSet seen = 0;
        cell_set::forEach(kingCells[s], [&](Square k) {
            // `seen` scores each king group once, even when it holds several kings.
            if (enemyStones && !(seen & cell_set::of(k))) {
                const CellSet group = groupOf(pos, side, k);
                seen |= group;
                // What an enemy stone needs filled: empty cells and enemy pieces of other games.
                const CellSet open = cell_set::neighbours(group) &
                                     (pos.empty() | (pos.occupied[enemy] & ~pos.stones[enemy]));
                const int liberties = cell_set::count(open);
                // The last-liberty feature needs that liberty to be empty; a group whose one
                // liberty is an enemy piece still adds to KingGroupLiberties.
                if (liberties == 1 && (open & pos.empty()))
                    out[KingGroupLastLiberty] += static_cast<std::int16_t>(sign);
                else if (liberties == 2)
                    out[KingGroupTwoLiberties] += static_cast<std::int16_t>(sign);
                out[KingGroupLiberties] += static_cast<std::int16_t>(sign * std::min(liberties, 8));
            }
            // Turn cells are counted per king, not per group.
            if (enemyDiscs)
                out[KingTurnCells] += static_cast<std::int16_t>(sign * turnCells(pos, enemy, k));
        });
    }
}

int evaluate(const Position& pos, const Weights& weights) {
    Features f;
    extractFeatures(pos, f);
    int score = 0;
    for (int i = 0; i < FeatureCount; ++i)
        score += weights[static_cast<std::size_t>(i)] * f[static_cast<std::size_t>(i)];
    // The sum is for the first side, so the side to move gets it as is or negated.
    return pos.toMove == FirstSide ? score : -score;
}

int evaluate(const Position& pos) {
    return evaluate(pos, committedWeights);
}

// Empty gives 0; otherwise the kind's weight, raised to at least 10, so a weight of -5 orders as
// 10.
int pieceValue(PieceByte piece) {
    if (!piece) return 0;
    const int w =
        committedWeights[static_cast<std::size_t>(BoardKind0 + piece_byte::kindIndex(piece) - 1)];
    return std::max(w, 10);
}

}  // namespace engine
