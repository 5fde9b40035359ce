#pragma once
// The computer player's levels 1..5: each a time budget and a rule for choosing among the
// near-best actions. The lower levels choose at random among the best few within a margin,
// and level 1 also makes a random action on purpose now and then.

#include <cstdint>
#include <random>

#include "engine/search.h"

namespace engine {

constexpr int lowestLevel = 1;
constexpr int highestLevel = 5;

struct LevelRule {
    int movetimeMs;      // the time budget of one action
    int maxDepth;        // the deepest iteration
    int marginScore;     // actions within this much of the best may be chosen
    int topCount;        // ... at most this many of them
    int blunderPercent;  // chance of a random legal action instead
};

// The rule of level 1..5 (clamped into that range).
LevelRule levelRule(int level);

// The level's name as the interface shows it: 入門, 初級, 中級, 上級, 最強.
const char* levelName(int level);

// The limits a search for this level runs with.
Limits levelLimits(int level);

// The action the level plays after `result` (a search with levelLimits(level)) on `pos`;
// NoAction when the position has no legal action.
ActionCode chooseForLevel(const Position& pos, const Result& result, int level, std::mt19937& rng);

// Searches and chooses in one call (the arena and kolvaro-engine's `go level`).
ActionCode playLevel(Searcher& searcher, const Position& pos, int level, std::mt19937& rng,
                     const std::atomic<bool>* stop = nullptr, Result* resultOut = nullptr);
// The same with the level's limits changed (brought within a clock's budget): the search runs
// with `limits`, and the level chooses among what it found.
ActionCode playLevel(Searcher& searcher, const Position& pos, int level, const Limits& limits,
                     std::mt19937& rng, const std::atomic<bool>* stop = nullptr,
                     Result* resultOut = nullptr);

}  // namespace engine
