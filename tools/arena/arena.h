#pragma once
// The arena: games between two players, refereed by the rules core, run in parallel, and the
// tally with its confidence interval. Player A is the first named; A plays first in the even
// games and second in the odd ones, each pair of games from the same formation.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "records/time_control.h"
#include "tools/arena/formation_set.h"
#include "tools/arena/players.h"

struct ArenaOptions {
    PlayerChoice a, b;
    CommandSettings command;
    int games = 100;
    std::uint64_t seed = 1;
    int jobs = 1;
    int maxPlies = 300;
    TimeControl timeControl;  // both players' clocks; none by default
};

enum class GameEnd {
    KingTaken,   // a side won by the rules
    Illegal,     // a player answered an action the rules refuse: it lost
    Failed,      // a player gave no action (crash, silence, malformed answer): it lost
    OnTime,      // a player's flag fell while it thought: it lost
    PlyCap,      // a draw at the ply cap
    Standstill,  // a draw by the rules: the side to move had no legal action
};

struct GameRecord {
    int index = 0;
    int formation = 0;
    bool aFirst = true;
    int winner = 0;  // 1 player A, 2 player B, 0 a draw
    GameEnd end = GameEnd::PlyCap;
    int plies = 0;
    std::string note;              // for Illegal, Failed and OnTime: who and why
    std::vector<double> msA, msB;  // each player's time per action, in milliseconds
};

// Plays the games on `options.jobs` threads; the records in game order. `progress`, when given,
// is called (from any thread, one call at a time) after each game.
std::vector<GameRecord> runArena(const ArenaOptions& options, const FormationSet& formations,
                                 const std::function<void(int done)>& progress = {});

// A score fraction's 95% interval (Wilson) and the Elo difference it means.
struct ArenaSummary {
    int wins = 0, losses = 0, draws = 0;  // player A's
    double score = 0, scoreLow = 0, scoreHigh = 0;
    double winRate = 0, winLow = 0, winHigh = 0;
};
ArenaSummary summarize(const std::vector<GameRecord>& records);
// The Wilson score interval of a fraction `p` of `n` trials at 95%.
void wilsonInterval(double p, int n, double& low, double& high);
// The Elo difference of a score fraction (infinite at 0 and 1).
double eloOf(double score);

// The report as kolvaro-arena prints it.
void printReport(std::ostream& out, const ArenaOptions& options, const FormationSet& formations,
                 const std::vector<GameRecord>& records, double seconds);
