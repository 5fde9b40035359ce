#pragma once
// The players of the arena: random, greedy (the best material after one ply), a level of the
// game's computer player, the engine at a fixed time per action, or another program that
// speaks kolvaro-engine's protocol. Each game thread makes its own players (each searching
// player its own engine worker); a player is told of each new game and then asked for actions
// in turn.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rules/action_code.h"
#include "rules/position.h"
#include "tools/arena/arena_clock.h"

// What the command line names: "random", "greedy", "level:L", "movetime:MS" or
// "cmd:PATH [ARGS]" (the words after PATH are its arguments; no shell is involved).
struct PlayerChoice {
    enum class Kind { Random, Greedy, Level, Movetime, Command } kind = Kind::Random;
    int value = 0;                  // the level, or the milliseconds
    std::vector<std::string> argv;  // Command: the program and its arguments
    std::string name;               // as written, for the report
};
// The choice of `text`; nullopt with the reason in `error` when it names no player.
std::optional<PlayerChoice> parsePlayerChoice(const std::string& text, std::string& error);

// How the arena talks to a Command player.
struct CommandSettings {
    std::string go = "movetime 100";           // sent as "go " + this for each action, and the
                                               // clocks' words when the game is timed
    std::chrono::milliseconds timeout{10000};  // longest wait for any one answer
};

// One game as the players see it: the formation file, the actions so far and where they led,
// and the clocks when the game is timed (null when it is not).
struct GameView {
    const std::string& formationFile;
    const std::vector<ActionCode>& actions;
    const Position& pos;
    const ArenaClock* clock = nullptr;
};

// A player's answer: an action code, or why it gave none (a program that crashed, went silent
// or answered what the protocol does not allow); the referee checks the code.
struct Choice {
    std::optional<ActionCode> code;
    std::string failure;
};

class Player {
public:
    virtual ~Player() = default;
    // A new game begins; `seed` fixes this game's random choices.
    virtual void newGame(std::uint64_t seed) = 0;
    // The action for the side to move in `game` (which has a legal action).
    virtual Choice choose(const GameView& game) = 0;
    // The game is over (a program is asked to quit).
    virtual void endGame() {}
};

std::unique_ptr<Player> makePlayer(const PlayerChoice& choice, const CommandSettings& settings);

// The side to move's material after `code` (its own pieces on the board and in hand minus the
// other side's), as greedy judges it; removing the other side's last king counts above all.
long long materialAfter(const Position& pos, ActionCode code);
