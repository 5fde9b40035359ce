// Time to the first frame: the whole game from start-up to its first picture on screen (the
// title), against the floor of a program that only starts the platform, clears and presents
// once. Both open and close everything in each iteration. Run it under a display (Xvfb) for the
// real window; without one the dummy driver is used.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/startup.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// The run folder sits beside the benchmark in the build folder.
bool enterRunFolder() {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::error_code ec;
    fs::current_path(fs::read_symlink("/proc/self/exe").parent_path() / "run", ec);
    return !ec && fs::exists("data/image/background.png");
}

}  // namespace

static void BM_FirstFrameFloor(benchmark::State& state) {
    if (!enterRunFolder()) {
        state.SkipWithError("no run folder with art beside the benchmark");
        return;
    }
    for (auto _ : state) {
        if (!platform::init({})) {
            state.SkipWithError("no platform");
            return;
        }
        platform::processMessages();
        platform::clearScreen();
        platform::present();
        platform::shutdown();
    }
}
BENCHMARK(BM_FirstFrameFloor)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

static void BM_FirstFrameGame(benchmark::State& state) {
    if (!enterRunFolder()) {
        state.SkipWithError("no run folder with art beside the benchmark");
        return;
    }
    for (auto _ : state) {
        // The title's first picture shown ends the game.
        const int status = runGame({}, [] {
            platform::setFrameHook([](long) {
                if (platform::framesShown() > 0) platform::requestClose();
            });
        });
        if (status != 0) {
            state.SkipWithError("the game did not start");
            return;
        }
    }
}
BENCHMARK(BM_FirstFrameGame)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
