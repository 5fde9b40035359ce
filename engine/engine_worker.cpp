#include "engine/engine_worker.h"

#include <random>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

EngineWorker::EngineWorker() : thread([this] { run(); }) {}

EngineWorker::~EngineWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        quitting = true;
        pending.reset();
    }
    stopFlag = true;
    wake.notify_all();
    thread.join();
}

void EngineWorker::begin(const Job& job) {
    stop();
    std::lock_guard<std::mutex> lock(mutex);
    finished.reset();
    pending = job;
    resultWanted = true;
    started = std::chrono::steady_clock::now();
    wake.notify_all();
}

void EngineWorker::startLevel(const Position& pos, int level, std::uint32_t seed) {
    begin(Job{pos, level, 0, seed});
}

void EngineWorker::startLevel(const Position& pos, int level, std::uint32_t seed,
                              const ClockState& clock) {
    begin(Job{pos, level, 0, seed, thinkingBudget(clock)});
}

void EngineWorker::startBest(const Position& pos, int movetimeMs) {
    begin(Job{pos, 0, movetimeMs, 0});
}

bool EngineWorker::busy() const {
    std::lock_guard<std::mutex> lock(mutex);
    return resultWanted;
}

double EngineWorker::thinkingSeconds() const {
    std::lock_guard<std::mutex> lock(mutex);
    if (!resultWanted) return 0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

std::optional<ActionCode> EngineWorker::poll() {
    std::lock_guard<std::mutex> lock(mutex);
    if (!finished) return std::nullopt;
    std::optional<ActionCode> out = finished;
    finished.reset();
    resultWanted = false;
    return out;
}

void EngineWorker::stop() {
    // No waiting for the thread: at its low priority on a busy machine it may take a while to
    // be given a core and see the flag, and the frame loop must not wait for that. Its result
    // is dropped when it ends, and a search started meanwhile waits only for it to end.
    std::lock_guard<std::mutex> lock(mutex);
    if (pending) {
        // A search the thread had not taken up yet: stopped before its first node.
        pending.reset();
        lastAfterStop = 0;
    }
    resultWanted = false;
    finished.reset();
    if (working && !stopFlag) {
        // The flag first: a node the search visits between the two lines is then not counted
        // against it, and a search that ignores the flag still runs far past the count.
        stopFlag = true;
        nodesAtStop = searcher.nodesSearched();
    }
}

Limits EngineWorker::lastLimits() const {
    std::lock_guard<std::mutex> lock(mutex);
    return lastRun;
}

std::optional<std::uint64_t> EngineWorker::nodesAfterStop() const {
    std::lock_guard<std::mutex> lock(mutex);
    return lastAfterStop;
}

bool EngineWorker::searching() const {
    std::lock_guard<std::mutex> lock(mutex);
    return working || pending.has_value();
}

void EngineWorker::run() {
#ifdef __linux__
    // The search yields to the frame loop: on a busy machine a search at the same priority kept
    // the window's frames waiting for a core for up to a tenth of a second. On Linux the nice
    // value of a thread id is that thread's alone.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    for (;;) {
        Job job;
        Limits limits;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return quitting || pending.has_value(); });
            if (quitting) return;
            job = *pending;
            pending.reset();
            working = true;
            stopFlag = false;
            if (job.level > 0) {
                limits = levelLimits(job.level);
            } else {
                limits.movetimeMs = job.movetimeMs;
            }
            if (job.budgetMs > 0) {
                // The clock has run since the start was asked for: a search still ending, or a
                // thread waiting for a core, spends the budget too.
                const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - started)
                                        .count();
                limits = withinBudget(limits, job.budgetMs - waited);
            }
            lastRun = limits;
        }
        ActionCode chosen = NoAction;
        if (job.level > 0) {
            std::mt19937 rng(job.seed);
            chosen = playLevel(searcher, job.pos, job.level, limits, rng, &stopFlag);
        } else {
            chosen = searcher.search(job.pos, limits, &stopFlag).best;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            working = false;
            lastAfterStop.reset();
            if (stopFlag) lastAfterStop = searcher.nodesSearched() - nodesAtStop;
            if (!stopFlag && resultWanted) finished = chosen;
        }
    }
}

}  // namespace engine
