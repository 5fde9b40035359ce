#pragma once
// The line protocol of kolvaro-engine: one command per line in, one answer per command out
// (a search answers its progress lines and then its bestmove). The search runs on the engine's
// worker thread so that `stop` and `isready` are read while it runs. main.cpp feeds it standard
// input; the tests feed it lines directly. The commands are listed in engineProtocolHelp.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "engine/engine_worker.h"
#include "engine/search.h"
#include "rules/position.h"

// The protocol as `kolvaro-engine --help` prints it.
extern const char* const engineProtocolHelp;

// A command line longer than this is refused whole (a list of moves stays far below it).
constexpr std::size_t maxCommandBytes = 1 << 20;

class EngineProtocol {
public:
    // Every answer line (without its newline) goes to `emit`, one call per line, never two at
    // once; the caller writes and flushes it. `seed` seeds the levels' random choices.
    using Emit = std::function<void(const std::string& line)>;
    EngineProtocol(Emit emit, std::uint32_t seed);
    // Stops a running search (its bestmove is still answered) and waits for its thread.
    ~EngineProtocol();
    EngineProtocol(const EngineProtocol&) = delete;
    EngineProtocol& operator=(const EngineProtocol&) = delete;

    // Handles one command line (without its newline); false once it was `quit`.
    bool handle(std::string_view line);
    // Answers the error for a line longer than maxCommandBytes (its text was dropped).
    void refuseLongLine();
    // Waits until a running search has answered its bestmove by itself (the end of input).
    void waitForSearch();

private:
    void say(const std::string& line);
    void position(std::string_view rest);
    void go(std::string_view rest);
    void stopSearch();

    Emit emit;
    std::mutex emitting;
    std::mt19937 rng;                 // draws each `go level`'s seed
    std::optional<Position> current;  // none until a `position` succeeded
    std::atomic<bool> searching{false};
    engine::EngineWorker worker;  // last: its thread calls back into the members above
};

// Reads commands from `in` into `protocol` until `quit` or the end of input (then waits for a
// running search to answer). Lines longer than maxCommandBytes are read to their end and
// refused; a trailing carriage return is dropped.
void runEngineProtocol(std::istream& in, EngineProtocol& protocol);
