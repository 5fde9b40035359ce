/*
 * Turns a player argument into a PlayerChoice, and a PlayerChoice into a Player whose newGame
 * resets it from a seed and whose choose answers an action, or none with a reason. Random and
 * greedy pick among the legal actions with their own generator. The search player hands the
 * position to the engine's worker thread and waits for its answer. The command player drives an
 * outside program line by line; its program lives for one game and is killed on the first failure,
 * so the next choose starts a fresh one.
 */
#include "tools/arena/players.h"

#include <limits>
#include <random>
#include <sstream>

#include "engine/engine_worker.h"
#include "engine/evaluation.h"
#include "engine/levels.h"
#include "rules/actions.h"
#include "rules/play.h"
#include "tools/arena/child_process.h"
#include "tools/common/decimal_argument.h"

namespace {

// Level and movetime values the command line may name.
constexpr long long maxMovetimeMs = 60 * 60 * 1000;

// Scrambles a seed so that neighbouring seeds give unrelated generator states; every step is an
// xor-shift or a multiplication by an odd constant, both reversible, so distinct seeds stay
// distinct.
std::uint64_t mix(std::uint64_t seed) {
    seed += 0x9e3779b97f4a7c15ULL;
    seed = (seed ^ (seed >> 30)) * 0xbf58476d1ce4e5b9ULL;
    seed = (seed ^ (seed >> 27)) * 0x94d049bb133111ebULL;
    return seed ^ (seed >> 31);
}

// Random and greedy: one of the actions a rule leaves, chosen at random (for greedy the ties,
// or every game from one formation would be the same).
class RuleOfThumbPlayer : public Player {
public:
    explicit RuleOfThumbPlayer(bool greedy) : greedy(greedy) {}
    // Reseeding at every game makes a game's choices depend only on its seed and its positions.
    void newGame(std::uint64_t seed) override { rng.seed(mix(seed)); }
    Choice choose(const GameView& game) override {
        ActionList list;
        legalActions(game.pos, list);
        // For random, every legal action is a candidate; greedy replaces the list with the
        // best-scoring ties.
        std::vector<ActionCode> candidates(list.begin(), list.end());
        if (greedy) {
            long long best = std::numeric_limits<long long>::min();
            candidates.clear();
            for (ActionCode code : list) {
                const long long value = materialAfter(game.pos, code);
                // A higher value empties the ties and becomes the best before the next line adds
                // it. Example: values 3, 5, 5 leave the last two actions as candidates.
                if (value > best) candidates.clear(), best = value;
                if (value == best) candidates.push_back(code);
            }
        }
        // An empty list means the position had no legal action.
        if (candidates.empty()) return {std::nullopt, "no legal action"};
        return {
            candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(rng)],
            {}};
    }

private:
    bool greedy;
    std::mt19937_64 rng;
};

// A level or a fixed time per action, searching on its own worker thread while the game
// thread waits for its answer.
class SearchPlayer : public Player {
public:
    SearchPlayer(int level, int movetimeMs) : level(level), movetimeMs(movetimeMs) {}
    void newGame(std::uint64_t seed) override {
        // std::mt19937 takes a 32-bit seed, so the mixed seed is cut to its low 32 bits.
        rng.seed(static_cast<std::uint32_t>(mix(seed)));
        worker.newMatch();
    }
    Choice choose(const GameView& game) override {
        engine::EngineWorker::Request request;
        request.level = level;
        request.limits.movetimeMs = movetimeMs;
        // Each search gets its own seed, drawn from the game's generator.
        request.seed = static_cast<std::uint32_t>(rng());
        // Only a running clock sets a budget, computed from the clock state of the side to move;
        // otherwise budgetMs keeps its default.
        if (game.clock && game.clock->timed())
            request.budgetMs = engine::thinkingBudget(game.clock->state(game.pos.toMove));
        worker.start(game.pos, std::move(request));
        // An empty result from wait counts as no action.
        const ActionCode code = worker.wait().value_or(engine::NoAction);
        if (code == engine::NoAction) return {std::nullopt, "the engine found no action"};
        return {code, {}};
    }

private:
    int level;
    int movetimeMs;
    engine::EngineWorker worker;
    std::mt19937 rng;  // draws each action's seed for the level's random choices
};

// A program speaking kolvaro-engine's protocol, started afresh for every game.
class CommandPlayer : public Player {
public:
    CommandPlayer(std::vector<std::string> argv, CommandSettings settings)
        : argv(std::move(argv)), settings(std::move(settings)) {}
    // Each game ends the program left from the last one; a new program is started by the first
    // choose.
    void newGame(std::uint64_t) override { endGame(); }
    void endGame() override {
        if (child) child->finish();
        child.reset();
    }
    Choice choose(const GameView& game) override {
        // One deadline covers the whole turn: starting the program, the position reply and every
        // info line up to bestmove. Example: with 10000 ms and a position reply after 300 ms, 9700
        // ms remain for go.
        const auto deadline = std::chrono::steady_clock::now() + settings.timeout;
        std::string failure;
        if (!child && !startChild(failure)) return {std::nullopt, failure};
        // The whole game is sent every turn, as the formation file and each action so far as a
        // decimal code, so the program needs no state from earlier turns.
        std::string command = "position " + game.formationFile;
        if (!game.actions.empty()) {
            command += " moves";
            for (ActionCode code : game.actions) command += " " + std::to_string(code.value());
        }
        std::string line;
        if (!send(command, failure) || !answer(line, deadline, failure)) return fail(failure);
        if (line != "ok" && line != "ok truncated")
            return fail("answered \"" + line + "\" to position");
        if (!send("go " + settings.go + clockWords(game), failure)) return fail(failure);
        for (;;) {
            if (!answer(line, deadline, failure)) return fail(failure);
            // info lines are skipped but still spend the turn's deadline.
            if (line.rfind("info ", 0) == 0 || line == "info") continue;
            std::istringstream words(line);
            std::string word, move, extra;
            words >> word >> move;
            long long value = -1;
            // Only exactly "bestmove N" with N from 0 to INT32_MAX is taken; a third word, a
            // non-number or a negative fails the turn.
            if (word != "bestmove" || (words >> extra) || !parseDecimal(move, value) || value < 0 ||
                value > INT32_MAX)
                return fail("answered \"" + line + "\" to go");
            return {static_cast<ActionCode>(value), {}};
        }
    }

private:
    // The clocks as kolvaro-engine's go names them ("b" the side that moves first); nothing
    // for an untimed game.
    static std::string clockWords(const GameView& game) {
        // An untimed game sends go with no clock words.
        if (!game.clock || !game.clock->timed()) return {};
        const engine::ClockState first = game.clock->state(FirstSide);
        const engine::ClockState second = game.clock->state(SecondSide);
        // btime and wtime are the first and second sides' clocks whichever side moves now, but
        // byoyomi is the mover's period alone.
        const engine::ClockState mover = game.clock->state(game.pos.toMove);
        return " btime " + std::to_string(first.remaining) + " wtime " +
               std::to_string(second.remaining) + " binc " + std::to_string(first.increment) +
               " winc " + std::to_string(second.increment) + " byoyomi " +
               std::to_string(mover.byoyomi);
    }
    bool startChild(std::string& failure) {
        std::string error;
        child = ChildProcess::start(argv, error);
        if (!child) {
            failure = "cannot start: " + error;
            return false;
        }
        std::string line;
        // isready gets its own full timeout, while the turn's deadline set in choose keeps
        // running.
        if (!send("isready", failure) ||
            !answer(line, std::chrono::steady_clock::now() + settings.timeout, failure))
            return false;
        if (line != "readyok") {
            failure = "answered \"" + line + "\" to isready";
            return false;
        }
        return true;
    }
    bool send(const std::string& command, std::string& failure) {
        // A false return from writeLine means the program's end is closed.
        if (child->writeLine(command)) return true;
        failure = "stopped reading its input";
        return false;
    }
    bool answer(std::string& line, std::chrono::steady_clock::time_point deadline,
                std::string& failure) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A passed deadline becomes a zero wait, which still returns a line already buffered.
        switch (child->readLine(line, std::max(left, std::chrono::milliseconds(0)))) {
        case ChildProcess::Read::Line:
            // Long lines are cut to 200 characters before they go into a failure message; such a
            // line cannot match any expected reply anyway.
            if (line.size() > 200) line = line.substr(0, 200) + "...";
            return true;
        case ChildProcess::Read::Timeout:
            failure = "no answer within " + std::to_string(settings.timeout.count()) + " ms";
            return false;
        case ChildProcess::Read::TooLong: failure = "answered a line too long"; return false;
        case ChildProcess::Read::Closed:
            // A 200 ms grace gives a program that is exiting time to be reaped, so the message can
            // say how it ended.
            child->finish(std::chrono::milliseconds(200));
            failure = "ended (" + child->howItEnded() + ")";
            return false;
        }
        // Only reached for a value outside the enum.
        return false;
    }
    // Any protocol failure kills the program at once and drops it, so a later choose starts a new
    // one.
    Choice fail(const std::string& failure) {
        if (child) child->finish(std::chrono::milliseconds(0));
        child.reset();
        return {std::nullopt, failure};
    }

    std::vector<std::string> argv;
    CommandSettings settings;
    std::unique_ptr<ChildProcess> child;
};

// The engine's piece values summed for one side, on the board and in hand, where a hand entry
// counts its number times the value of its kind.
long long sideMaterial(const Position& pos, Side side) {
    long long total = 0;
    for (PieceByte piece : pos.cells)
        if (piece && piece_byte::side(piece) == side) total += engine::pieceValue(piece);
    for (int e = 0; e < handEntryCount; ++e)
        total +=
            static_cast<long long>(pos.handCount(side, e)) *
            engine::pieceValue(piece_byte::make(handEntryKinds[static_cast<std::size_t>(e)], side));
    return total;
}

}  // namespace

long long materialAfter(const Position& pos, ActionCode code) {
    const Side mover = pos.toMove;
    // A copy is played, leaving the caller's position untouched.
    Position after = pos;
    (void)play(after, code);
    // An action that ends the game with the mover as winner returns half the largest long long
    // instead of material; winner 1 is the first side and 2 the second.
    if (!after.running && after.winner == (mover == FirstSide ? 1 : 2))
        return std::numeric_limits<long long>::max() / 2;
    // Mover's material minus the opponent's after the action; for example 40 against 35 gives 5.
    return sideMaterial(after, mover) - sideMaterial(after, opposite(mover));
}

std::optional<PlayerChoice> parsePlayerChoice(const std::string& text, std::string& error) {
    PlayerChoice choice;
    choice.name = text;
    long long value = 0;
    // Prefix and inclusive range must both hold; "movetime:0" fails here and ends in the error
    // below.
    auto number = [&](const std::string& prefix, long long low, long long high) {
        return text.rfind(prefix, 0) == 0 && parseDecimal(text.substr(prefix.size()), value) &&
               value >= low && value <= high;
    };
    if (text == "random") {
        choice.kind = PlayerChoice::Kind::Random;
    } else if (text == "greedy") {
        choice.kind = PlayerChoice::Kind::Greedy;
    } else if (number("level:", engine::lowestLevel, engine::highestLevel)) {
        choice.kind = PlayerChoice::Kind::Level;
        choice.value = static_cast<int>(value);
    } else if (number("movetime:", 1, maxMovetimeMs)) {
        choice.kind = PlayerChoice::Kind::Movetime;
        choice.value = static_cast<int>(value);
    } else if (text.rfind("cmd:", 0) == 0) {
        choice.kind = PlayerChoice::Kind::Command;
        // Words split at whitespace with no quoting, so no path or argument can contain a space.
        std::istringstream words(text.substr(4));
        for (std::string word; words >> word;) choice.argv.push_back(word);
        if (choice.argv.empty()) {
            error = "cmd: needs a program: cmd:PATH [ARGS]";
            return std::nullopt;
        }
    } else {
        error = "\"" + text + "\" is no player: random, greedy, level:1..5, movetime:1.." +
                std::to_string(maxMovetimeMs) + " or cmd:PATH [ARGS]";
        return std::nullopt;
    }
    return choice;
}

std::unique_ptr<Player> makePlayer(const PlayerChoice& choice, const CommandSettings& settings) {
    switch (choice.kind) {
    case PlayerChoice::Kind::Random: return std::make_unique<RuleOfThumbPlayer>(false);
    case PlayerChoice::Kind::Greedy: return std::make_unique<RuleOfThumbPlayer>(true);
    // A level player searches with movetime 0, and a movetime player with level 0.
    case PlayerChoice::Kind::Level: return std::make_unique<SearchPlayer>(choice.value, 0);
    case PlayerChoice::Kind::Movetime: return std::make_unique<SearchPlayer>(0, choice.value);
    case PlayerChoice::Kind::Command: return std::make_unique<CommandPlayer>(choice.argv, settings);
    }
    // Only reached for a kind outside the enum.
    return nullptr;
}
