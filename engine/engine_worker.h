#pragma once
// The one place the computer player's search thread is started. The match scene asks it each
// frame whether it is done; kolvaro-engine's protocol and the arena's players start searches on
// it and wait, or are called back from its thread. It searches a copy of the position; no
// platform calls, no shared state but the stop flag and the finished result.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/levels.h"
#include "engine/search.h"
#include "engine/time_budget.h"

namespace engine {

class EngineWorker {
public:
    // What one search is asked to do.
    struct Request {
        int level = 0;              // 1..5: choose as that level, with its limits; 0: `limits`
        Limits limits;              // the search's limits when no level is named
        std::uint32_t seed = 0;     // the level's random choices
        std::int64_t budgetMs = 0;  // > 0: think no longer than this, counted from the start
        std::function<void(const Info&)> onInfo;  // every finished iteration (not for a level)
        // The end of a search whose result is still wanted (not dropped by stop() or a new
        // start): the chosen action (NoAction when there was none) and the search's result.
        // Called before wait() returns.
        std::function<void(ActionCode, const Result&)> onDone;
    };

    explicit EngineWorker(std::size_t tableMegabytes = 16);
    ~EngineWorker();  // stops a running search (dropping its result) and joins the thread
    EngineWorker(const EngineWorker&) = delete;
    EngineWorker& operator=(const EngineWorker&) = delete;

    // Starts a search of `pos` (copied) for its side to move, stopping any search still running
    // first. The callbacks run on the worker's thread.
    void start(const Position& pos, Request request);
    // Starts choosing an action for `pos`'s side to move at `level` (1..5).
    void startLevel(const Position& pos, int level, std::uint32_t seed);
    // The same on a clock: the level chooses as above, but never thinks beyond
    // thinkingBudget(clock), counted from this call (a wait for the thread included). A level
    // that would think longer plays its best action so far; one that thinks less is unchanged.
    void startLevel(const Position& pos, int level, std::uint32_t seed, const ClockState& clock);
    // Starts a plain search for the best action within `movetimeMs` (the hint).
    void startBest(const Position& pos, int movetimeMs);

    // True from start until the result has been taken by poll() or wait(), or was dropped.
    bool busy() const;
    // The seconds since the running search started (0 when none runs).
    double thinkingSeconds() const;
    // The chosen action once the search has finished, exactly once; nullopt while it runs or
    // when nothing runs. NoAction when the side to move had no legal action.
    std::optional<ActionCode> poll();
    // Waits until the thread has finished its search (and its onDone), then answers as poll().
    std::optional<ActionCode> wait();
    // Ends a running search at once, without waiting for its thread (the search sees the flag
    // within 64 nodes, once the thread has a core); its result is dropped.
    void stop();
    // Ends a running search at once, keeping its result: the best action found so far (the
    // first legal action if it had not finished an iteration), taken by poll() or wait().
    void halt();
    // Forgets what earlier searches learned (the table, killers, history) before the next
    // search: a new match.
    void newMatch();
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
        Request request;
        std::uint64_t number = 0;  // which start() it came from
        bool halted = false;       // halt() came before the thread took it up
    };
    void run();
    // Takes up the pending job: its limits, brought within its budget. Under the lock.
    Limits takeUp(const Job& job);

    Searcher searcher;
    mutable std::mutex mutex;
    std::condition_variable wake;  // a job is pending, or the worker quits
    std::condition_variable idle;  // the thread has finished a job
    std::optional<Job> pending;
    bool working = false;
    bool quitting = false;
    bool clearFirst = false;    // newMatch() before the next job
    std::uint64_t started = 0;  // the number of the last start()
    std::uint64_t wanted = 0;   // the start() whose result is wanted, 0 for none
    std::optional<ActionCode> finished;
    std::chrono::steady_clock::time_point startedAt;
    std::atomic<bool> stopFlag{false};
    bool dropping = false;          // the flag was set by stop(): its nodes are counted
    std::uint64_t nodesAtStop = 0;  // searcher.nodesSearched() when stop() set the flag
    std::optional<std::uint64_t> lastAfterStop;  // see nodesAfterStop()
    Limits lastRun;                              // see lastLimits()
    std::thread thread;                          // last: starts after every member above exists
};

}  // namespace engine
