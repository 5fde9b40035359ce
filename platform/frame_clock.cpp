// The frame loop's clock: ticks, the frames scenes ask for, and the sleep between frames. A
// window at rest sleeps, looking for input every few milliseconds, until input arrives or
// something that animates is due, so a game left on screen costs next to nothing; headless and
// scripted runs never sleep here and count one tick per frame.

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/platform_state.h"

namespace platform {
using namespace detail;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTicksPerSecond = 60;
// The longest sleep at rest: work that polls without asking for frames (a network wait) is
// still looked at four times a second.
constexpr int kRestTicks = 15;
// How often a window at rest looks for input: short enough that a click answers at once.
constexpr auto kPollStep = std::chrono::milliseconds(8);

Clock::duration tickLength() {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / kTicksPerSecond));
}

}  // namespace

bool detail::scripted() {
    const State& s = state();
    return s.options.headless || s.options.scriptedInput;
}

long ticks() {
    State& s = state();
    if (scripted()) return s.virtualTicks;
    if (s.tickZero.time_since_epoch().count() == 0) s.tickZero = Clock::now();
    return long((Clock::now() - s.tickZero) / tickLength());
}

void requestFrame(int within) {
    State& s = state();
    const long due = ticks() + std::max(within, 0);
    s.wakeTick = s.wakeTick < 0 ? due : std::min(s.wakeTick, due);
}

long requestedFrameTick() {
    return state().wakeTick;
}

void awaitWorker() {
    requestFrame(2);
    state().awaitingWorker = true;
}

long framesShown() {
    return state().shown;
}

void detail::stayAwake(int count) {
    State& s = state();
    s.awakeUntil = std::max(s.awakeUntil, ticks() + count);
}

void detail::waitForWork(void (*handle)(const SDL_Event&)) {
    State& s = state();
    const long now = ticks();
    long due = now + kRestTicks;
    if (s.wakeTick >= 0) due = std::min(due, s.wakeTick);
    if (s.buttonsHeld != 0 || now < s.awakeUntil) due = std::min(due, now + 1);
    s.wakeTick = -1;
    // Nothing presented since the last frame began: a scene has just changed or a new loop (a
    // dialog) starts, and its first picture is wanted at once.
    if (!s.presentedSinceWake) return;
    const auto left = s.tickZero + tickLength() * due - Clock::now();
    const int ms = int(std::ceil(std::chrono::duration<double, std::milli>(left).count()));
    if (ms <= 0) return;
    // Polled in short sleeps rather than SDL_WaitEventTimeout: that call lets other threads
    // (SDL's audio hot-plug among them) wake it by an X event sent to the window, and one such
    // event racing the window's destruction ends the process with an X error (BadWindow).
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    SDL_Event e;
    while (!SDL_PollEvent(&e)) {
        const auto now = Clock::now();
        if (now >= until) return;
        std::this_thread::sleep_for(std::min<Clock::duration>(until - now, kPollStep));
    }
    handle(e);
}

// Sleeps until the next frame is due; starts counting afresh after a long stall.
void detail::pace() {
    State& s = state();
    int rate = s.options.frameRate;
    if (rate < 0) rate = s.options.headless ? 0 : 60;
    if (rate == 0) return;
    auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    auto now = Clock::now();
    if (s.nextFrameDue.time_since_epoch().count() == 0 || now > s.nextFrameDue + period * 4)
        s.nextFrameDue = now;
    s.nextFrameDue += period;
    if (s.nextFrameDue > now) std::this_thread::sleep_until(s.nextFrameDue);
}

}  // namespace platform
