#pragma once
// "A stopped search is gone within 50 ms", told without a clock: the tests count the nodes a
// search visits after its stop flag was set, which does not depend on how busy the machine is
// or when the thread gets a core. A node costs microseconds (bench_search); at the generous
// cost below, the nodes allowed take 50 ms.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>

#include "engine/engine_worker.h"

namespace searchstop {

// One node on a slow machine, tens of times what bench_search measures here.
constexpr std::chrono::microseconds slowNode{100};
// The nodes a search may visit after its flag and still be gone within 50 ms at that cost.
constexpr std::uint64_t nodesWithinFiftyMs = std::chrono::microseconds(50'000) / slowNode;

// Waits until the worker's thread has left its search, as long as the machine needs (a stopped
// search leaves after a few nodes once the thread has a core); false after a minute, which only
// a search that never stops takes. The time is no measure: the count is.
inline bool waitUntilLeft(const engine::EngineWorker& worker) {
    for (int i = 0; i < 6000 && worker.searching(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !worker.searching();
}

// Waits until the worker's thread is well inside a search (a thousand nodes past `from`), so
// that a stop tests the search and not a job the thread had not taken up; false after a minute.
inline bool waitUntilInSearch(const engine::EngineWorker& worker, std::uint64_t from = 0) {
    for (int i = 0; i < 60000 && worker.nodesSearched() < from + 1000; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return worker.nodesSearched() >= from + 1000;
}

// The worker's last search was stopped, and left within nodesWithinFiftyMs nodes of its flag.
inline ::testing::AssertionResult leftPromptly(const engine::EngineWorker& worker) {
    if (!waitUntilLeft(worker)) return ::testing::AssertionFailure() << "the search never ended";
    const std::optional<std::uint64_t> after = worker.nodesAfterStop();
    if (!after) return ::testing::AssertionFailure() << "the search ended without being stopped";
    if (*after > nodesWithinFiftyMs)
        return ::testing::AssertionFailure()
               << "the search went on for " << *after << " nodes after its stop flag (at most "
               << nodesWithinFiftyMs << " are 50 ms)";
    return ::testing::AssertionSuccess() << *after << " nodes after the flag";
}

}  // namespace searchstop
