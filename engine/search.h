#pragma once
// The computer player's search: iterative deepening, principal variation search with a
// transposition table on the Zobrist hash, move ordering (the table's action, actions that
// remove an enemy king, captures, enclosures and turns by material swing, killers, history,
// quiet drops last), late-move reductions and a quiescence search over forcing actions. One
// Searcher per thread; nothing here allocates while searching or calls the platform.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/evaluation.h"
#include "rules/action_code.h"
#include "rules/position.h"

namespace engine {

// Scores at or beyond this are a king removed (won or lost) that many plies away from it.
constexpr int MateScore = 1000000;
constexpr int MateBound = MateScore - 1000;
constexpr ActionCode NoAction = -1;

struct Limits {
    int maxDepth = 64;                  // iterations up to this depth
    int movetimeMs = 0;                 // 0: no time limit
    std::uint64_t maxNodes = 0;         // 0: no node limit
    bool scoreEveryRootAction = false;  // exact scores for every root action (levels 1-4 use it)
};

// One finished iteration, as kolvaro-engine prints it.
struct Info {
    int depth = 0;
    int score = 0;
    std::uint64_t nodes = 0;
    int timeMs = 0;
    std::uint64_t nps = 0;
    std::vector<ActionCode> pv;
};

struct RootScore {
    ActionCode code = NoAction;
    int score = 0;
};

struct Result {
    ActionCode best = NoAction;  // NoAction: no legal action, or the match is decided
    int score = 0;               // for the side to move
    int depth = 0;               // the deepest finished iteration
    std::uint64_t nodes = 0;
    int timeMs = 0;
    std::vector<ActionCode> pv;
    // With Limits::scoreEveryRootAction, every legal root action with its score from the
    // deepest finished iteration, best first.
    std::vector<RootScore> rootScores;
};

class Searcher {
public:
    explicit Searcher(std::size_t tableMegabytes = 16);
    ~Searcher();
    Searcher(const Searcher&) = delete;
    Searcher& operator=(const Searcher&) = delete;

    // Searches `pos` for its side to move. `stop`, when given, ends the search as soon as it is
    // set (checked every few thousand nodes, well within 50 ms); the best action of the deepest
    // finished iteration is returned (the first legal action if none finished). `onInfo` gets
    // every finished iteration.
    Result search(const Position& pos, const Limits& limits,
                  const std::atomic<bool>* stop = nullptr,
                  const std::function<void(const Info&)>& onInfo = {});

    // Every node visited by this searcher's searches so far. Safe to call from another thread
    // while a search runs: with the stop flag, it tells how far a search went after the flag
    // was set, whatever the load on the machine.
    std::uint64_t nodesSearched() const;

    // Forgets the table, killers and history (a new match).
    void clear();
    void setWeights(const Weights& weights);

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace engine
