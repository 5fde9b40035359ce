// Speed of the rules: marking targets, enumerating legal actions, go captures, reversi drop
// targets and whole random games.

#include <benchmark/benchmark.h>

#include <random>

#include "match/core/action_channel.h"
#include "match/core/legal_actions.h"
#include "match/core/match_board.h"
#include "pieces/piece_go.h"

namespace {

struct Session {
    ActionChannel channel;
    MatchBoard board{&channel, nullptr, nullptr};
    Session() { channel.board = &board; }
    void put(int kind, int side, int x, int y) { board.applyPlace(kind, static_cast<std::uint8_t>(side), x, y); }
};

const int mixedKinds[] = {100, 200, 302, 303, 304, 305, 306, 307, 400, 401, 402,
                          403, 404, 405, 406, 407, 408, 409, 410, 411, 413, 414};

// Every cell filled, kinds and sides mixed, with gaps so sliders have somewhere to go.
void fillMixed(Session& s, int gapsEvery)
{
    int i = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y, ++i)
            if (gapsEvery == 0 || i % gapsEvery != 0)
                s.put(mixedKinds[(i * 7) % 22], (i / 3) % 2, x, y);
}

void BM_MarkTargetsEveryPieceFullBoard(benchmark::State& state)
{
    Session s;
    fillMixed(s, 0);
    for (auto _ : state) {
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                s.board.clearTargetMarks();
                s.board.at(x, y)->markMoveTargets(x, y);
            }
        benchmark::DoNotOptimize(s.board.targetMarks);
    }
    state.SetItemsProcessed(state.iterations() * 81);
}
BENCHMARK(BM_MarkTargetsEveryPieceFullBoard);

void BM_LegalActionsMixedBoard(benchmark::State& state)
{
    Session s;
    fillMixed(s, 3);
    for (int e = 0; e < 16; ++e) s.board.handFirst.setCount(e, 2);
    std::size_t n = 0;
    for (auto _ : state) {
        auto actions = legalActions(s.board);
        n = actions.size();
        benchmark::DoNotOptimize(actions.data());
    }
    state.counters["actions"] = static_cast<double>(n);
}
BENCHMARK(BM_LegalActionsMixedBoard);

// The longest search: the dropped stone touches one 76-piece group on all four sides, and the
// group's only liberty is in the far corner, so four full searches find nothing to remove.
void BM_GoCaptureSearchWorstCase(benchmark::State& state)
{
    Session s;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) s.put(mixedKinds[(x + y) % 22], 0, x, y);
    s.board.destroyAt(8, 8);  // the liberty
    s.board.destroyAt(4, 4);  // the drop cell
    auto stone = createPiece(100, 1, &s.board);
    auto* go = static_cast<Piece_Go*>(stone.get());
    for (auto _ : state) {
        go->onDropped(4, 4);
        benchmark::DoNotOptimize(go->visited);
    }
}
BENCHMARK(BM_GoCaptureSearchWorstCase);

// A capture of 79 pieces at once (the board is rebuilt outside the timing).
void BM_GoCaptureWholeBoard(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Session s;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (!(x == 0 && y == 0) && !(x == 8 && y == 8)) s.put(mixedKinds[(x + y) % 22], 0, x, y);
        s.put(100, 1, 8, 8);
        s.board.turn = 1;
        state.ResumeTiming();
        s.board.applyDrop(100, 0, 0);
        benchmark::DoNotOptimize(s.board.cells);
    }
}
BENCHMARK(BM_GoCaptureWholeBoard);

void BM_ReversiDropTargetsCrowded(benchmark::State& state)
{
    Session s;
    fillMixed(s, 5);
    s.put(200, 1, 0, 0);
    s.put(200, 1, 8, 8);
    s.put(200, 1, 4, 4);
    auto disc = createPiece(200, 1, &s.board);
    for (auto _ : state) {
        disc->markDropTargets();
        benchmark::DoNotOptimize(s.board.targetMarks);
    }
}
BENCHMARK(BM_ReversiDropTargetsCrowded);

// Whole games: a mixed formation, uniformly random legal actions until a side has no king,
// nothing is legal, or 300 actions.
void BM_RandomPlayouts(benchmark::State& state)
{
    std::mt19937 rng(7);
    long long actions = 0;
    for (auto _ : state) {
        Session s;
        const int back[9] = {303, 305, 304, 306, 307, 304, 305, 303, 100};
        for (int x = 0; x < 9; ++x) {
            s.put(back[x], 0, x, 0);
            s.put(302, 0, x, 1);
            s.put(400, 1, x, 6);
        }
        const int shogiBack[9] = {401, 402, 403, 404, 407, 404, 403, 402, 401};
        for (int x = 0; x < 9; ++x) s.put(shogiBack[x], 1, x, 8);
        s.put(405, 1, 1, 7);
        s.put(406, 1, 7, 7);
        for (int ply = 0; ply < 300 && s.board.running; ++ply) {
            auto legal = legalActions(s.board);
            if (legal.empty()) break;
            s.channel.recordAndApply(legal[rng() % legal.size()]);
            ++actions;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["actions/s"] = benchmark::Counter(static_cast<double>(actions), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RandomPlayouts)->Unit(benchmark::kMillisecond);

}  // namespace
