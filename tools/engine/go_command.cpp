/*
 * Turns the words after go into a GoCommand: parseGoCommand reads name-value pairs against the
 * words table, which gives each name its bounds, and WordIndex indexes the same table. Values are
 * stored by index in given; then at most one of depth, movetime and level becomes the search limit
 * or level, and any clock word turns the side to move's clock into a thinking budget. On error it
 * leaves a one-line reason in error and returns nothing.
 */
#include "tools/engine/go_command.h"

#include <array>

#include "engine/levels.h"
#include "engine/time_budget.h"
#include "tools/common/decimal_argument.h"

namespace {

constexpr int maxSearchDepth = 64;

struct Word {
    const char* name;
    long long low, high;
};

// Every word `go` takes, with its bounds; the first three choose what to search.
constexpr std::array<Word, 8> words{{
    {"depth", 1, maxSearchDepth},
    {"movetime", 1, maxClockMs},
    {"level", engine::lowestLevel, engine::highestLevel},
    {"btime", 0, maxClockMs},
    {"wtime", 0, maxClockMs},
    {"binc", 0, maxClockStepMs},
    {"winc", 0, maxClockStepMs},
    {"byoyomi", 0, maxClockStepMs},
}};
// The enumerators must stay in the order of words, since given and the clock loop index the table
// by them; the clock words run from Btime to the end.
enum WordIndex { Depth, Movetime, Level, Btime, Wtime, Binc, Winc, Byoyomi };
constexpr std::size_t firstClockWord = Btime;

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view nextWord(std::string_view& text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    std::size_t end = 0;
    while (end < text.size() && !isSpace(text[end])) ++end;
    // Unlike the protocol's firstWord this leaves the rest untrimmed; the next call skips leading
    // spaces itself.
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

// A word quoted back: printable ASCII kept, anything else '?', cut short.
std::string quoted(std::string_view word) {
    std::string out = "\"";
    // Only bytes 0x21..0x7e are kept, so a space, tab or non-ASCII byte shows as '?'; a word
    // longer than 20 bytes is cut and "..." added inside the quotes.
    for (char c : word.substr(0, 20)) out += c > 0x20 && c < 0x7f ? c : '?';
    return out + (word.size() > 20 ? "...\"" : "\"");
}

std::string usage() {
    std::string text = "go takes";
    // Builds "go takes depth 1..64, movetime 1..N, ... or byoyomi 0..M" from the table, so the
    // message follows any change of bounds.
    for (std::size_t i = 0; i < words.size(); ++i)
        text += std::string(i == 0                  ? " "
                            : i + 1 == words.size() ? " or "
                                                    : ", ") +
                words[i].name + " " + std::to_string(words[i].low) + ".." +
                std::to_string(words[i].high);
    return text;
}

}  // namespace

std::optional<GoCommand> parseGoCommand(std::string_view text, Side toMove, std::string& error) {
    std::array<std::optional<long long>, words.size()> given{};
    int named = 0;
    for (std::string_view name = nextWord(text); !name.empty(); name = nextWord(text)) {
        std::size_t index = 0;
        while (index < words.size() && name != words[index].name) ++index;
        if (index == words.size()) {
            error = "go: unknown word " + quoted(name) + " (" + usage() + ")";
            return std::nullopt;
        }
        const Word& word = words[index];
        long long value = 0;
        // A name with nothing after it reads an empty word, which parseDecimal refuses, so it gets
        // the same bounds message.
        if (!parseDecimal(nextWord(text), value) || value < word.low || value > word.high) {
            error = "go: " + std::string(word.name) + " takes " + std::to_string(word.low) + ".." +
                    std::to_string(word.high);
            return std::nullopt;
        }
        // Duplicates are caught after the value is checked, so "depth 5 depth 0" reports the
        // bounds, not the repeat.
        if (given[index]) {
            error = "go: " + std::string(word.name) + " given twice";
            return std::nullopt;
        }
        given[index] = value;
        ++named;
    }
    if (named == 0) {
        error = usage();
        return std::nullopt;
    }
    // !! turns each optional into 0 or 1; clock words may still join any one of these.
    if (!!given[Depth] + !!given[Movetime] + !!given[Level] > 1) {
        error = "go: only one of depth, movetime and level";
        return std::nullopt;
    }

    GoCommand command;
    if (given[Depth]) command.limits.maxDepth = static_cast<int>(*given[Depth]);
    if (given[Movetime]) command.limits.movetimeMs = static_cast<int>(*given[Movetime]);
    if (given[Level]) command.level = static_cast<int>(*given[Level]);
    bool clocked = false;
    // Any clock word, byoyomi alone included, turns on the budget.
    for (std::size_t i = firstClockWord; i < words.size(); ++i) clocked = clocked || given[i];
    if (clocked) {
        // "b" is the side that moves first, as black does in shogi.
        const bool first = toMove == FirstSide;
        // The byoyomi period is shared by both sides; when the second side moves, wtime and winc
        // are read, and a word not given counts as 0.
        engine::ClockState clock;
        clock.remaining = given[first ? Btime : Wtime].value_or(0);
        clock.increment = given[first ? Binc : Winc].value_or(0);
        clock.byoyomi = given[Byoyomi].value_or(0);
        command.budgetMs = engine::thinkingBudget(clock);
    }
    return command;
}
