#pragma once
// The computer player's judgement of a position: a weighted sum of features, each counted for
// the first player minus the second. Linear in the weights, so the tuning tool (tools/tune)
// fits them by regression on positions from self-play games; the weights in use are the
// committed result of that run (engine/weights.inc).

#include <array>
#include <cstdint>

#include "rules/position.h"

namespace engine {

// The features, first player minus second.
enum Feature : int {
    BoardKind0 = 0,                   // 22: pieces on the board by kind index 1..22
    HandEntry0 = BoardKind0 + 22,     // 16: pieces in hand by entry (stones, discs capped)
    KingAttackers = HandEntry0 + 16,  // enemy pieces that could take one of our kings
    KingGroupLastLiberty,             // our kings whose group an enemy stone could enclose
    KingGroupTwoLiberties,            // ... whose group has two liberties left
    KingTurnCells,                    // empty cells where an enemy disc would turn a king
    KingGroupLiberties,               // liberties of our kings' groups (up to 8 each)
    Mobility,                         // cells our board pieces could move to
    CentreControl,                    // own pieces on the 3x3 centre
    FeatureCount
};

// Pieces of hand entries 0 and 1 (stones and discs, 64 each at the start) count up to this many.
constexpr int handStoneCap = 12;

using Features = std::array<std::int16_t, FeatureCount>;
using Weights = std::array<std::int32_t, FeatureCount>;

// The committed, tuned weights.
const Weights& tunedWeights();

// The features of a position, first minus second.
void extractFeatures(const Position& pos, Features& out);

// The score for the side to move, in hundredths of a chess pawn's worth (roughly), from
// `weights`: positive is good for the side to move. A decided position is not scored here.
int evaluate(const Position& pos, const Weights& weights);
int evaluate(const Position& pos);  // with tunedWeights()

// The material value of a piece byte for ordering captures and turns (no sign).
int pieceValue(PieceByte piece);

}  // namespace engine
