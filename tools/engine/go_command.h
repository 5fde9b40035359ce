#pragma once
// The words of kolvaro-engine's `go`: what to search (a depth, a time, a level) and the
// clocks the search must keep to. The clocks are named as the side that moves first ("b") and
// the side that moves second ("w"); the side to move's clock sets the thinking budget.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/search.h"
#include "rules/piece_byte.h"

// The bounds of the clock words, in milliseconds: a day of main time, an hour of increment or
// byoyomi period.
constexpr long long maxClockMs = 24LL * 60 * 60 * 1000;
constexpr long long maxClockStepMs = 60LL * 60 * 1000;

// A `go` as the protocol runs it.
struct GoCommand {
    int level = 0;              // 1..5: choose as that level; 0: search with `limits`
    engine::Limits limits;      // depth or movetime when named
    std::int64_t budgetMs = 0;  // > 0: the side to move's clock allows this much thinking
};

// The command `words` (what follows "go") spell for `toMove`'s turn, or nullopt with the
// reason in `error` (the text after "error "). Each word is named at most once, with at most
// one of depth, movetime and level; every clock word not named is 0.
std::optional<GoCommand> parseGoCommand(std::string_view words, Side toMove, std::string& error);
