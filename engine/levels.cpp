/*
 * Maps a level to its rule, name and search limits, and picks what that level plays. playLevel
 * runs one search and then chooseForLevel, which first applies the level's blunder chance and then
 * draws at random among the root actions scoring close to the best. Out-of-range levels are
 * clamped to 1..5.
 */
#include "engine/levels.h"

#include <algorithm>

#include "rules/actions.h"

namespace engine {

namespace {

// Calibrated in the arena (see the README's figures): each level beats the one below it.
constexpr LevelRule rules[] = {
    {20, 2, 300, 4, 20},  // 1 入門
    {30, 2, 150, 3, 0},   // 2 初級
    {60, 64, 80, 2, 0},   // 3 中級
    {200, 64, 15, 2, 0},  // 4 上級
    {500, 64, 0, 1, 0},   // 5 最強
};

constexpr const char* names[] = {"入門", "初級", "中級", "上級", "最強"};

int clampLevel(int level) {
    return std::clamp(level, lowestLevel, highestLevel);
}

}  // namespace

// The level is clamped first: 0 reads level 1's rule and 9 reads level 5's.
LevelRule levelRule(int level) {
    return rules[clampLevel(level) - 1];
}

const char* levelName(int level) {
    return names[clampLevel(level) - 1];
}

Limits levelLimits(int level) {
    const LevelRule rule = levelRule(level);
    Limits limits;
    limits.movetimeMs = rule.movetimeMs;
    limits.maxDepth = rule.maxDepth;
    // Root scores are only needed by a level that chooses among several actions.
    limits.scoreEveryRootAction = rule.topCount > 1;
    return limits;
}

ActionCode chooseForLevel(const Position& pos, const Result& result, int level, std::mt19937& rng) {
    const LevelRule rule = levelRule(level);
    if (result.best == NoAction) return NoAction;
    // A draw of 0..99 under blunderPercent: 20 plays a random legal action 20 times in 100.
    if (rule.blunderPercent > 0 &&
        std::uniform_int_distribution<int>(0, 99)(rng) < rule.blunderPercent) {
        ActionList list;
        legalActions(pos, list);
        if (!list.empty())
            return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(rng)];
    }
    if (rule.topCount <= 1 || result.rootScores.empty()) return result.best;
    // The best few within the margin; a king won or lost is never left to chance.
    const int best = result.rootScores.front().score;
    // A forced win is always played as found.
    if (best >= MateBound) return result.best;
    std::vector<ActionCode> near;
    for (const RootScore& r : result.rootScores) {
        if (static_cast<int>(near.size()) >= rule.topCount) break;
        // rootScores are sorted best first, so the first miss ends the scan. With best 50 and
        // margin 80, scores down to -30 stay; a forced loss never does.
        if (r.score < best - rule.marginScore || r.score <= -MateBound) break;
        near.push_back(r.code);
    }
    if (near.empty()) return result.best;
    return near[std::uniform_int_distribution<std::size_t>(0, near.size() - 1)(rng)];
}

ActionCode playLevel(Searcher& searcher, const Position& pos, int level, std::mt19937& rng,
                     const std::atomic<bool>* stop, Result* resultOut) {
    return playLevel(searcher, pos, level, levelLimits(level), rng, stop, resultOut);
}

ActionCode playLevel(Searcher& searcher, const Position& pos, int level, const Limits& limits,
                     std::mt19937& rng, const std::atomic<bool>* stop, Result* resultOut) {
    // A stopped search still returns its last finished iteration, so the choice works on that.
    Result result = searcher.search(pos, limits, stop);
    const ActionCode chosen = chooseForLevel(pos, result, level, rng);
    if (resultOut) *resultOut = std::move(result);
    return chosen;
}

}  // namespace engine
