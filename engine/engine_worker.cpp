#include "engine/engine_worker.h"

#include <random>
#include <utility>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

EngineWorker::EngineWorker(std::size_t tableMegabytes)
    : searcher(tableMegabytes), thread([this] { run(); }) {}

EngineWorker::~EngineWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        quitting = true;
        pending.reset();
        wanted = 0;
    }
    stopFlag = true;
    wake.notify_all();
    thread.join();
}

void EngineWorker::start(const Position& pos, Request request) {
    stop();
    std::lock_guard<std::mutex> lock(mutex);
    finished.reset();
    pending = Job{pos, std::move(request), ++started, false};
    wanted = started;
    startedAt = std::chrono::steady_clock::now();
    wake.notify_all();
}

void EngineWorker::startLevel(const Position& pos, int level, std::uint32_t seed) {
    Request request;
    request.level = level;
    request.seed = seed;
    start(pos, std::move(request));
}

void EngineWorker::startLevel(const Position& pos, int level, std::uint32_t seed,
                              const ClockState& clock) {
    Request request;
    request.level = level;
    request.seed = seed;
    request.budgetMs = thinkingBudget(clock);
    start(pos, std::move(request));
}

void EngineWorker::startBest(const Position& pos, int movetimeMs) {
    Request request;
    request.limits.movetimeMs = movetimeMs;
    start(pos, std::move(request));
}

bool EngineWorker::busy() const {
    std::lock_guard<std::mutex> lock(mutex);
    return wanted != 0;
}

double EngineWorker::thinkingSeconds() const {
    std::lock_guard<std::mutex> lock(mutex);
    if (wanted == 0) return 0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count();
}

std::optional<ActionCode> EngineWorker::poll() {
    std::lock_guard<std::mutex> lock(mutex);
    if (!finished) return std::nullopt;
    std::optional<ActionCode> out = finished;
    finished.reset();
    wanted = 0;
    return out;
}

std::optional<ActionCode> EngineWorker::wait() {
    {
        std::unique_lock<std::mutex> lock(mutex);
        idle.wait(lock, [this] { return !working && !pending; });
    }
    return poll();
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
        idle.notify_all();
    }
    wanted = 0;
    finished.reset();
    if (working && !dropping) {
        // The flag first: a node the search visits between the two lines is then not counted
        // against it, and a search that ignores the flag still runs far past the count.
        stopFlag = true;
        dropping = true;
        nodesAtStop = searcher.nodesSearched();
    }
}

void EngineWorker::halt() {
    std::lock_guard<std::mutex> lock(mutex);
    if (pending)
        pending->halted = true;  // the search starts stopped: it answers the first legal action
    else if (working)
        stopFlag = true;
}

void EngineWorker::newMatch() {
    std::lock_guard<std::mutex> lock(mutex);
    clearFirst = true;
}

std::optional<std::uint64_t> EngineWorker::nodesAfterStop() const {
    std::lock_guard<std::mutex> lock(mutex);
    return lastAfterStop;
}

Limits EngineWorker::lastLimits() const {
    std::lock_guard<std::mutex> lock(mutex);
    return lastRun;
}

bool EngineWorker::searching() const {
    std::lock_guard<std::mutex> lock(mutex);
    return working || pending.has_value();
}

Limits EngineWorker::takeUp(const Job& job) {
    Limits limits = job.request.level > 0 ? levelLimits(job.request.level) : job.request.limits;
    if (job.request.budgetMs > 0) {
        // The clock has run since the start was asked for: a search still ending, or a thread
        // waiting for a core, spends the budget too.
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - startedAt)
                                .count();
        limits = withinBudget(limits, job.request.budgetMs - waited);
    }
    lastRun = limits;
    return limits;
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
        bool clear = false;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return quitting || pending.has_value(); });
            if (quitting) return;
            job = std::move(*pending);
            pending.reset();
            working = true;
            stopFlag = job.halted;
            dropping = false;
            limits = takeUp(job);
            clear = std::exchange(clearFirst, false);
        }
        if (clear) searcher.clear();
        Result result;
        ActionCode chosen = NoAction;
        if (job.request.level > 0) {
            std::mt19937 rng(job.request.seed);
            chosen =
                playLevel(searcher, job.pos, job.request.level, limits, rng, &stopFlag, &result);
        } else {
            result = searcher.search(job.pos, limits, &stopFlag, job.request.onInfo);
            chosen = result.best;
        }
        bool deliver = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            lastAfterStop.reset();
            if (dropping) lastAfterStop = searcher.nodesSearched() - nodesAtStop;
            deliver = wanted == job.number;
            if (deliver) finished = chosen;
        }
        if (deliver && job.request.onDone) job.request.onDone(chosen, result);
        {
            std::lock_guard<std::mutex> lock(mutex);
            working = false;
        }
        idle.notify_all();
    }
}

}  // namespace engine
