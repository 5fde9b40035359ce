// Speed of the Position rules core: enumerating legal actions, go enclosure, reversi drop
// targets, whole random games and perft. The "allocations" counters count calls of operator new
// made inside the timed rules calls (they must stay 0).

#include <benchmark/benchmark.h>

#include <random>

#include "rules/actions.h"
#include "rules/perft.h"
#include "rules/play.h"

#include "tests/support/counting_new.h"

namespace {

const int mixedKinds[] = {100, 200, 302, 303, 304, 305, 306, 307, 400, 401, 402,
                          403, 404, 405, 406, 407, 408, 409, 410, 411, 413, 414};

void put(Position& pos, int kind, int side, int x, int y) {
    (void)applyCode(pos, placeCode(kind, static_cast<std::uint8_t>(side), x, y));
}

Position fillMixed(int gapsEvery) {
    Position pos = Position::start();
    int i = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y, ++i)
            if (gapsEvery == 0 || i % gapsEvery != 0)
                put(pos, mixedKinds[(i * 7) % 22], (i / 3) % 2, x, y);
    return pos;
}

// The crowded position: 54 pieces of every kind and both sides, two of every kind in hand.
void BM_LegalActionsMixedBoard(benchmark::State& state) {
    Position pos = fillMixed(3);
    for (int e = 0; e < 16; ++e) pos.setHandCount(FirstSide, e, 2);
    pos.endSetup();
    ActionList list;
    countingNew::count = 0;
    for (auto _ : state) {
        countingNew::Scope counted;
        legalActions(pos, list);
        benchmark::DoNotOptimize(list.begin());
    }
    state.counters["actions"] = static_cast<double>(list.size());
    state.counters["allocations"] = static_cast<double>(countingNew::count.load());
}
BENCHMARK(BM_LegalActionsMixedBoard);

// The stone touches one 76-piece group on all four sides; its only liberty is the far corner.
void BM_GoEnclosureWorstCase(benchmark::State& state) {
    Position pos = Position::start();
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) put(pos, mixedKinds[(x + y) % 22], 0, x, y);
    pos.put(makeSquare(8, 8), 0);
    pos.put(makeSquare(4, 4), piece_byte::make(kinds::Stone, FirstSide));
    for (auto _ : state) {
        CellList removed;
        stoneRemovals(pos, FirstSide, makeSquare(4, 4), removed);
        benchmark::DoNotOptimize(removed.count);
    }
}
BENCHMARK(BM_GoEnclosureWorstCase);

// A drop that encloses 79 pieces at once.
void BM_GoCaptureWholeBoard(benchmark::State& state) {
    Position start = Position::start();
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (!(x == 0 && y == 0) && !(x == 8 && y == 8))
                put(start, mixedKinds[(x + y) % 22], 0, x, y);
    put(start, 100, 1, 8, 8);
    start.endSetup();
    for (auto _ : state) {
        Position pos = start;
        play(pos, dropCode(100, 0, 0));
        benchmark::DoNotOptimize(pos.cells);
    }
}
BENCHMARK(BM_GoCaptureWholeBoard);

void BM_ReversiDropTargetsCrowded(benchmark::State& state) {
    Position pos = fillMixed(5);
    put(pos, 200, 1, 0, 0);
    put(pos, 200, 1, 8, 8);
    put(pos, 200, 1, 4, 4);
    for (auto _ : state) benchmark::DoNotOptimize(discDropTargets(pos, FirstSide));
}
BENCHMARK(BM_ReversiDropTargetsCrowded);

Position playoutStart() {
    Position pos = Position::start();
    const int back[9] = {303, 305, 304, 306, 307, 304, 305, 303, 100};
    for (int x = 0; x < 9; ++x) {
        put(pos, back[x], 0, x, 0);
        put(pos, 302, 0, x, 1);
        put(pos, 400, 1, x, 6);
    }
    const int shogiBack[9] = {401, 402, 403, 404, 407, 404, 403, 402, 401};
    for (int x = 0; x < 9; ++x) put(pos, shogiBack[x], 1, x, 8);
    put(pos, 405, 1, 1, 7);
    put(pos, 406, 1, 7, 7);
    (void)applyCode(pos, EndOfSetupCode);
    return pos;
}

// Whole games from a chess army against a shogi army: uniformly random legal actions until a
// side has no king, nothing is legal, or 300 actions.
void BM_RandomPlayouts(benchmark::State& state) {
    std::mt19937 rng(7);
    const Position start = playoutStart();
    long long actions = 0;
    ActionList list;
    countingNew::count = 0;
    for (auto _ : state) {
        Position pos = start;
        countingNew::Scope counted;
        for (int ply = 0; ply < 300 && pos.running; ++ply) {
            legalActions(pos, list);
            if (list.empty()) break;
            play(pos, list[rng() % list.size()]);
            ++actions;
        }
    }
    state.counters["actions/s"] =
        benchmark::Counter(static_cast<double>(actions), benchmark::Counter::kIsRate);
    state.counters["allocations"] = static_cast<double>(countingNew::count.load());
}
BENCHMARK(BM_RandomPlayouts)->Unit(benchmark::kMillisecond);

// Perft to depth 3 from the playout formation: leaf nodes per second.
void BM_Perft3(benchmark::State& state) {
    const Position start = playoutStart();
    std::uint64_t leaves = 0;
    for (auto _ : state) leaves += perft(start, 3);
    state.counters["leaves/s"] =
        benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Perft3)->Unit(benchmark::kMillisecond);

}  // namespace
