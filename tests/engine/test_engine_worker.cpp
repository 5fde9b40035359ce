// The engine worker as the tools use it: a search waited for, ended early with or without its
// result, and reporting its iterations and its end from the worker's thread.

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/engine_worker.h"
#include "rules/actions.h"
#include "rules/play.h"
#include "tests/rules/perft_positions.h"
#include "tests/support/search_stop.h"

namespace {

// What the worker's thread reported through a request's callbacks.
struct Reports {
    std::mutex mutex;
    std::vector<int> depths;  // onInfo, in order
    std::vector<ActionCode> done;
    std::vector<int> doneDepths;

    engine::EngineWorker::Request request() {
        engine::EngineWorker::Request r;
        r.onInfo = [this](const engine::Info& info) {
            std::lock_guard lock(mutex);
            depths.push_back(info.depth);
        };
        r.onDone = [this](ActionCode code, const engine::Result& result) {
            std::lock_guard lock(mutex);
            done.push_back(code);
            doneDepths.push_back(result.depth);
        };
        return r;
    }
};

// A search that would run for a minute, ended early: halt() keeps its best action so far as
// its result, stop() drops it. Halted at once (before the thread may have taken the search up)
// or well inside the search, a halted search still answers a legal action.
TEST(EngineWorker, HaltKeepsTheBestActionSoFarAndStopDropsIt) {
    enum class End { Halt, Stop };
    struct Case {
        const char* name;
        End end;
        bool waitInSearch;
    };
    const Case cases[] = {
        {"halted inside the search", End::Halt, true},
        {"halted at once", End::Halt, false},
        {"stopped inside the search", End::Stop, true},
    };
    const Position pos = firstPerftOpening();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::EngineWorker worker;
        Reports reports;
        engine::EngineWorker::Request request = reports.request();
        request.limits.movetimeMs = 60000;
        worker.start(pos, request);
        if (c.waitInSearch) {
            ASSERT_TRUE(searchstop::waitUntilInSearch(worker));
        }
        if (c.end == End::Halt)
            worker.halt();
        else
            worker.stop();
        const std::optional<ActionCode> got = worker.wait();
        EXPECT_FALSE(worker.searching()) << "wait() returned before the search ended";
        std::lock_guard lock(reports.mutex);
        if (c.end == End::Halt) {
            ASSERT_TRUE(got.has_value());
            EXPECT_TRUE(isLegal(pos, *got)) << *got;
            EXPECT_EQ(reports.done, std::vector<ActionCode>{*got}) << "onDone once, with it";
        } else {
            EXPECT_FALSE(got.has_value());
            EXPECT_TRUE(reports.done.empty()) << "a dropped search reported its end";
        }
        EXPECT_FALSE(worker.poll().has_value()) << "the result is taken once";
    }
}

// A depth-limited search reports each iteration in turn, then its end, before wait() returns
// the same action.
TEST(EngineWorker, ADepthSearchReportsEachIterationThenItsEnd) {
    const Position pos = firstPerftOpening();
    engine::EngineWorker worker;
    Reports reports;
    engine::EngineWorker::Request request = reports.request();
    request.limits.maxDepth = 3;
    worker.start(pos, request);
    const std::optional<ActionCode> got = worker.wait();
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(isLegal(pos, *got));
    std::lock_guard lock(reports.mutex);
    EXPECT_EQ(reports.depths, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(reports.done, std::vector<ActionCode>{*got});
    EXPECT_EQ(reports.doneDepths, std::vector<int>{3});
}

// Searches one after another on one worker, each waited for, as the arena's players and the
// protocol run them: every one answers, none gets an earlier search's result.
TEST(EngineWorker, SearchesInTurnEachAnswerTheirOwnPosition) {
    Position pos = firstPerftOpening();
    engine::EngineWorker worker;
    for (int ply = 0; ply < 6 && pos.running; ++ply) {
        SCOPED_TRACE(ply);
        worker.startLevel(pos, 1 + ply % 5, static_cast<std::uint32_t>(ply));
        const std::optional<ActionCode> got = worker.wait();
        ASSERT_TRUE(got.has_value());
        ASSERT_TRUE(isLegal(pos, *got)) << *got;
        play(pos, *got);
    }
}

// A search replaced while it runs is dropped even though it ends after the new one started:
// the first answer polled, as the match polls each frame, is for the new position (the other
// side to move), never the old search's.
TEST(EngineWorker, ANewStartNeverAnswersWithTheSearchItReplaced) {
    const Position first = firstPerftOpening();
    ActionList list;
    legalActions(first, list);
    ASSERT_FALSE(list.empty());
    Position second = first;
    play(second, list[0]);
    engine::EngineWorker worker;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        worker.startBest(first, 60000);
        ASSERT_TRUE(searchstop::waitUntilInSearch(worker, worker.nodesSearched()));
        worker.startLevel(second, 1, static_cast<std::uint32_t>(round));
        std::optional<ActionCode> got;
        for (int i = 0; i < 60000 && !got; ++i) {
            got = worker.poll();
            if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(got.has_value());
        EXPECT_TRUE(isLegal(second, *got)) << *got << " answers the replaced search";
    }
}

}  // namespace
