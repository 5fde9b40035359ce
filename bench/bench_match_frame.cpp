// One frame of the match scene in its heaviest state, against the floors of a frame that only
// clears the picture and copies one full-screen image and of a bare one that only clears it, and
// a match frame at rest (not drawn at all); and the frames of a match against the
// computer while its search runs on the engine's thread (their longest frame is the figure that
// matters: a frame over 50 ms would show). Headless, software renderer.
//
// Heaviest state: all 81 cells hold a piece, both hand panels list six entries with counts,
// a piece is hovered so its targets are drawn, and all 100 effect slots run the ten-particle
// burst. The art is taken from the build's run folder.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "ui/interface_sounds.h"
#include "ui/settings.h"
#include "formations/core/board_file.h"
#include "match/main_game.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// The run folder sits beside the benchmark in the build folder.
fs::path runFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "run";
}

bool startPlatform() {
    static const bool ok = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::error_code ec;
        fs::current_path(runFolder(), ec);
        return platform::init({.headless = true});
    }();
    return ok;
}

// A full board: every cell holds a piece of one of the kinds, both sides mixed, kings for both.
std::string writeFullBoard() {
    BoardCells cells{};
    const int kindsOnBoard[] = {100, 200, 302, 303, 304, 305, 306, 400, 401, 402,
                                403, 404, 405, 406, 408, 409, 410, 411, 413, 414};
    for (int i = 0; i < 81; ++i) {
        cells[i] = piece_byte::make(kindsOnBoard[i % 20], i % 2);
    }
    cells[cellIndex(4, 8)] = piece_byte::make(307, 1);
    cells[cellIndex(4, 0)] = piece_byte::make(407, 0);
    std::array<int, 16> counts;
    counts.fill(37);
    const fs::path path = fs::temp_directory_path() / "kolvaro-bench-full.board";
    if (!writeBoardFile(path, counts, counts, cells)) std::abort();
    return path.string();
}

// Keeps all 100 slots busy with bursts, whatever has expired.
void fillEffects(MatchBoard& board) {
    for (int i = 0; i < 100; ++i) board.spawnEffect(i % 9, (i / 9) % 9, 1);
}

// The headless platform started and the art in the run folder; otherwise the benchmark is
// skipped with the reason.
bool readyToDraw(benchmark::State& state) {
    if (!startPlatform()) {
        state.SkipWithError("no headless platform");
        return false;
    }
    if (!fs::exists("data/image/koma.png")) {
        state.SkipWithError("no art in the run folder: build the assets first");
        return false;
    }
    return true;
}

}  // namespace

static void BM_MatchFrameHeaviest(benchmark::State& state) {
    if (!readyToDraw(state)) return;
    const Settings settings;  // effects on
    const InterfaceSounds sounds = loadInterfaceSounds();
    MainGame game(settings, sounds, -1, writeFullBoard(), -1);
    // The cursor rests on a piece so its hover preview is computed and drawn every frame.
    platform::InputFrame hover;
    hover.x = 144 + 64 * 6;
    hover.y = 44;
    for (int i = 0; i < 12; ++i) {
        platform::queueInput({hover});
        platform::processMessages();
        game.update();
        game.draw();
        platform::present();
    }
    for (auto _ : state) {
        fillEffects(game.board);
        platform::queueInput({hover});
        platform::processMessages();
        game.update();
        game.draw();
        platform::present();
    }
    int running = 0;
    for (const auto& e : game.board.effects) running += e != nullptr;
    state.counters["effects"] = running;
}
BENCHMARK(BM_MatchFrameHeaviest)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A match against the computer at its strongest level, from a shipped formation, with the
// computer to move first: every frame runs while the engine searches on its own thread (a new
// match is made, outside the timing, whenever the computer has played), with a piece hovered
// and all effect slots busy as above. Reports the longest frame, the 99th percentile, the mean
// and how many frames took over 50 ms. With the argument 0
// the player moves first and nothing is searched: the same frames on the same machine without the
// engine's thread, to tell the engine's share of a long frame from the machine's.
static void BM_MatchFrameWhileEngineThinks(benchmark::State& state) {
    const bool thinks = state.range(0) != 0;
    if (!readyToDraw(state)) return;
    const Settings settings;
    const InterfaceSounds sounds = loadInterfaceSounds();
    const std::string board = "save/混成軍.board";
    if (!fs::exists(board)) {
        state.SkipWithError("no shipped formations in the run folder");
        return;
    }
    const ComputerSetup computer{thinks ? FirstSide : SecondSide, 5, 1};
    auto game = std::make_unique<MainGame>(settings, sounds, board, computer);
    platform::InputFrame hover;
    hover.x = 144 + 64 * 6;
    hover.y = 44 + 64 * 2;
    auto frame = [&] {
        platform::queueInput({hover});
        platform::processMessages();
        game->update();
        game->draw();
        platform::present();
    };
    for (int i = 0; i < 12; ++i) frame();
    std::vector<double> times;
    times.reserve(std::size_t(state.max_iterations));
    long thinking = 0, restarts = 0;
    for (auto _ : state) {
        if (thinks && !game->engine->thinking()) {
            state.PauseTiming();
            game = std::make_unique<MainGame>(settings, sounds, board, computer);
            for (int i = 0; i < 12; ++i) frame();
            ++restarts;
            state.ResumeTiming();
        }
        fillEffects(game->board);
        const auto start = std::chrono::steady_clock::now();
        frame();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        times.push_back(ms);
        thinking += game->engine->thinking() ? 1 : 0;
    }
    std::sort(times.begin(), times.end());
    double total = 0;
    for (double t : times) total += t;
    const std::size_t n = times.size();
    state.counters["max_ms"] = n ? times.back() : 0;
    state.counters["p99_ms"] = n ? times[n * 99 / 100] : 0;
    state.counters["mean_ms"] = n ? total / double(n) : 0;
    state.counters["over_50ms"] =
        double(times.end() - std::upper_bound(times.begin(), times.end(), 50.0));
    state.counters["thinking_frames"] = double(thinking);
    state.counters["new_matches"] = double(restarts);
}
BENCHMARK(BM_MatchFrameWhileEngineThinks)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1500)
    ->Repetitions(3);

static void BM_FloorFrame(benchmark::State& state) {
    if (!startPlatform()) {
        state.SkipWithError("no headless platform");
        return;
    }
    platform::deleteAllImages();
    const int background = platform::loadImage(backgroundImagePath(Settings{}));
    if (background < 0) {
        state.SkipWithError("no art in the run folder: build the assets first");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        platform::processMessages();
        platform::clearScreen();
        platform::drawImage(0, 0, background, false);
        // A dot that moves every frame: an unchanged frame would be neither drawn nor shown.
        platform::drawBox(i % 800, 0, i % 800 + 1, 1, {255, 255, 255}, true);
        ++i;
        platform::present();
    }
}
BENCHMARK(BM_FloorFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The bare floor: a frame that clears the picture and shows it (with a moving dot, so it is
// shown), the least any shown frame costs on this stack.
static void BM_BareFrame(benchmark::State& state) {
    if (!startPlatform()) {
        state.SkipWithError("no headless platform");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        platform::processMessages();
        platform::clearScreen();
        platform::drawBox(i % 800, 0, i % 800 + 1, 1, {255, 255, 255}, true);
        ++i;
        platform::present();
    }
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A match at rest: the frames of a match where nothing moves, after the first: neither drawn nor
// shown, only the scene's update and its draw calls written down and compared.
static void BM_MatchFrameAtRest(benchmark::State& state) {
    if (!readyToDraw(state)) return;
    const Settings settings;
    const InterfaceSounds sounds = loadInterfaceSounds();
    MainGame game(settings, sounds, -1, writeFullBoard(), -1);
    platform::InputFrame away;
    away.x = 400;
    away.y = 598;
    auto frame = [&] {
        platform::queueInput({away});
        platform::processMessages();
        game.update();
        game.draw();
        platform::present();
    };
    for (int i = 0; i < 60; ++i) frame();
    const long shown = platform::framesShown();
    for (auto _ : state) frame();
    state.counters["shown"] = double(platform::framesShown() - shown);
}
BENCHMARK(BM_MatchFrameAtRest)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
