#pragma once
// The computer player on its own thread, for the match scene: it searches a copy of the
// position while the frame loop keeps drawing, and is asked each frame whether it is done. No
// platform calls, no shared state but the stop flag and the finished result.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/levels.h"
#include "engine/search.h"
#include "engine/time_budget.h"

namespace engine {

class EngineWorker {
public:
    EngineWorker();
    ~EngineWorker();  // stops a running search and joins the thread
    EngineWorker(const EngineWorker&) = delete;
    EngineWorker& operator=(const EngineWorker&) = delete;

    // Starts choosing an action for `pos`'s side to move at `level` (1..5), stopping any
    // search still running first. The position is copied.
    void startLevel(const Position& pos, int level, std::uint32_t seed);
    // The same on a clock: the level chooses as above, but never thinks beyond
    // thinkingBudget(clock), counted from this call (a wait for the thread included). A level
    // that would think longer plays its best action so far; one that thinks less is unchanged.
    void startLevel(const Position& pos, int level, std::uint32_t seed, const ClockState& clock);
    // Starts a plain search for the best action within `movetimeMs` (the hint).
    void startBest(const Position& pos, int movetimeMs);

    // True from start until the result has been taken by poll() or the search was stopped.
    bool busy() const;
    // The seconds since the running search started (0 when none runs).
    double thinkingSeconds() const;
    // The chosen action once the search has finished, exactly once; nullopt while it runs or
    // when nothing runs. NoAction when the side to move had no legal action.
    std::optional<ActionCode> poll();
    // Ends a running search at once, without waiting for its thread (the search sees the flag
    // within 64 nodes, once the thread has a core); its result is dropped.
    void stop();
    // True while the thread is in a search or has one waiting, stopped or not (for tests).
    bool searching() const;
    // The nodes the last search to end visited after stop() set its flag (0 for one stopped
    // before the thread took it up); nullopt when it ended without being stopped, or none has
    // ended (for tests: a count does not depend on how busy the machine is, as a time would).
    std::optional<std::uint64_t> nodesAfterStop() const;
    // Every node the thread's searches have visited so far (Searcher::nodesSearched).
    std::uint64_t nodesSearched() const { return searcher.nodesSearched(); }
    // The limits the last search the thread took up ran with (for tests: the time limit a clock
    // left it, whatever the machine's speed).
    Limits lastLimits() const;

private:
    struct Job {
        Position pos;
        int level = 0;  // 0: best within movetimeMs
        int movetimeMs = 0;
        std::uint32_t seed = 0;
        std::int64_t budgetMs = 0;  // 0: no clock
    };
    void run();
    void begin(const Job& job);

    Searcher searcher;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::optional<Job> pending;
    bool working = false;
    bool quitting = false;
    std::optional<ActionCode> finished;
    bool resultWanted = false;
    std::chrono::steady_clock::time_point started;
    std::atomic<bool> stopFlag{false};
    std::uint64_t nodesAtStop = 0;  // searcher.nodesSearched() when stop() set the flag
    std::optional<std::uint64_t> lastAfterStop;  // see nodesAfterStop()
    Limits lastRun;                              // see lastLimits()
    std::thread thread;                          // last: starts after every member above exists
};

}  // namespace engine
