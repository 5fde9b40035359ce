// Speed of the computer player's search: nodes per second on one core and the depth reached in
// one second, from each shipped formation. Run by hand (bench_search); figures go in notes.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/search.h"
#include "formations/core/board_file.h"
#include "rules/play.h"

namespace {

const char* const formations[] = {"本将棋",         "九列チェス", "チェス対将棋",
                                  "碁石対リバーシ", "混成軍",     "持ち駒合戦"};

Position shippedPosition(const std::string& name) {
    Position pos = Position::start();
    const BoardFileStatus status =
        readBoardFile(std::string(KOLVARO_RUN_DIR) + "/save/" + name + ".board",
                      [&](ActionCode code) { (void)applyCode(pos, code); });
    (void)applyCode(pos, EndOfSetupCode);
    if (status != BoardFileStatus::Complete) pos = Position::start();
    return pos;
}

// One second of search per formation, as `go movetime 1000` runs it.
void BM_SearchOneSecond(benchmark::State& state) {
    const std::string name = formations[state.range(0)];
    const Position pos = shippedPosition(name);
    engine::Searcher searcher;
    engine::Limits limits;
    limits.movetimeMs = 1000;
    limits.maxDepth = 64;
    engine::Result result;
    for (auto _ : state) {
        searcher.clear();
        result = searcher.search(pos, limits);
    }
    state.SetLabel(name);
    state.counters["depth"] = result.depth;
    state.counters["nodes"] = static_cast<double>(result.nodes);
    state.counters["nps"] = result.timeMs > 0 ? result.nodes * 1000.0 / result.timeMs : 0;
}
BENCHMARK(BM_SearchOneSecond)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
