// kolvaro-arena: plays games between two players and prints the tally with its 95% interval,
// for measuring the computer player's levels against each other and against other programs.

#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

#include "records/time_control.h"
#include "tools/arena/arena.h"
#include "tools/arena/child_process.h"
#include "tools/common/decimal_argument.h"

#ifndef KOLVARO_ARENA_FORMATIONS
// The formations are read from here unless the build defines another folder; --formations replaces
// it at run time.
#define KOLVARO_ARENA_FORMATIONS "run/save"
#endif

namespace {

const char* const usageText = "usage: kolvaro-arena [OPTIONS] PLAYER_A PLAYER_B\n";

const char* const helpText =
    "\n"
    "Plays games between two players, refereed by the rules (an illegal action, or no\n"
    "answer, loses the game and is reported), and prints A's wins, losses and draws, A's\n"
    "score with its 95% interval (Wilson) and the Elo difference it means, and the mean and\n"
    "95th percentile time per action of each player.\n"
    "\n"
    "Players:\n"
    "  random            a legal action at random\n"
    "  greedy            the action that leaves the best material after it (ties at random)\n"
    "  level:L           the game's computer player at level L (1..5)\n"
    "  movetime:MS       the engine searching MS milliseconds per action\n"
    "  \"cmd:PATH ARGS\"   a program speaking kolvaro-engine's protocol, started without a\n"
    "                    shell for every game (ARGS split at spaces); each action is asked\n"
    "                    with \"position FILE moves ...\" and \"go\" (see --cmd-go)\n"
    "\n"
    "Options:\n"
    "  --games N         games to play (default 100); A plays first in every other game,\n"
    "                    each formation twice in a row, once from each side\n"
    "  --seed S          seed of the random players and the made-up formations (default 1)\n"
    "  --formations DIR  play the .board files of DIR (default: the shipped formations of\n"
    "                    the build's run folder plus 12 made-up balanced formations)\n"
    "  --generated N     made-up balanced formations with kings, mirrored (default 12\n"
    "                    without --formations, 0 with it)\n"
    "  --jobs J          games at once (default: the number of cores)\n"
    "  --max-plies P     a game still running after P actions is a draw (default 300)\n"
    "  --cmd-go ARGS     what a cmd: player is asked: \"go ARGS\" (default \"movetime 100\")\n"
    "  --cmd-timeout MS  the longest a cmd: player may take to answer (default 10000)\n"
    "  --time CONTROL    play on clocks: none (the default), sudden S, fischer S+I or\n"
    "                    byoyomi S NxP (seconds: S of main time, I added after each action,\n"
    "                    N periods of P), as a record's TimeControl tag writes it, e.g.\n"
    "                    --time byoyomi 0 1x1. Each action is charged what the referee\n"
    "                    measured; a player whose flag falls loses on time. The in-process\n"
    "                    players think within their clocks; a cmd: player is asked \"go\"\n"
    "                    with the clocks added: btime wtime binc winc byoyomi (b the side\n"
    "                    that moves first)\n"
    "  --help            this text\n"
    "\n"
    "Exit status: 0 the games were played, 1 no formation or a cmd: player that does not\n"
    "start, 2 a usage error.\n";

// Every usage error ends the run with status 2.
int usage(const std::string& why) {
    std::cerr << "kolvaro-arena: " << why << "\n" << usageText;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    ArenaOptions options;
    // hardware_concurrency may report 0 when unknown, so at least one job runs.
    options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string folder;
    // -1 means --generated was not given; the default is chosen after parsing, once it is known
    // whether --formations was.
    long long generated = -1;
    std::vector<std::string> players;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << usageText << helpText;
            return 0;
        }
        // Anything not starting with two dashes is a player; the players are collected in order
        // and their count is checked after the loop.
        if (arg.rfind("--", 0) != 0) {
            players.push_back(arg);
            continue;
        }
        // Every remaining option takes a value, so an option standing last on the line is an
        // error.
        if (i + 1 >= argc) return usage(arg + " needs a value");
        if (arg == "--time") {
            // The tag's words, as one argument or as the words that follow.
            std::string tag = argv[++i];
            const auto has = [&](const char* kind) { return tag == kind; };
            // How many more words the tag needs: none when the value already holds a space, 1 for
            // sudden and fischer, 2 for byoyomi, else 0. Example: --time byoyomi 0 1x1 gathers
            // "byoyomi 0 1x1", while --time "fischer 60+1" is taken whole.
            const int more = tag.find(' ') != std::string::npos ? 0
                             : has("sudden") || has("fischer")  ? 1
                             : has("byoyomi")                   ? 2
                                                                : 0;
            // Words stop at the end of the arguments, so a short tag reaches the parser incomplete
            // and is refused there.
            for (int k = 0; k < more && i + 1 < argc; ++k) tag += std::string(" ") + argv[++i];
            const std::optional<TimeControl> control = parseTimeControlTag(tag);
            if (!control)
                return usage("--time takes none, sudden S, fischer S+I or byoyomi S NxP, not \"" +
                             tag + "\"");
            options.timeControl = *control;
            continue;
        }
        const std::string value = argv[++i];
        long long n = 0;
        // Both the decimal parse and the inclusive range must pass; when either fails, the chain
        // falls through to the usage error below, which names the option and its value.
        auto number = [&](long long low, long long high) {
            return parseDecimal(value, n) && n >= low && n <= high;
        };
        if (arg == "--games" && number(1, 10000000)) {
            options.games = static_cast<int>(n);
        } else if (arg == "--seed" && number(0, INT64_MAX)) {
            options.seed = static_cast<std::uint64_t>(n);
        } else if (arg == "--jobs" && number(1, 1024)) {
            options.jobs = static_cast<int>(n);
        } else if (arg == "--max-plies" && number(1, 1000000)) {
            options.maxPlies = static_cast<int>(n);
        } else if (arg == "--generated" && number(0, 10000)) {
            generated = n;
        } else if (arg == "--cmd-timeout" && number(1, 3600000)) {
            options.command.timeout = std::chrono::milliseconds(n);
        } else if (arg == "--cmd-go" && !value.empty() &&
                   value.find_first_of("\r\n") == std::string::npos) {
            options.command.go = value;
        } else if (arg == "--formations" && !value.empty()) {
            folder = value;
        } else {
            return usage("bad option or value: " + arg + " " + value);
        }
    }
    // Exactly two players, A first.
    if (players.size() != 2) return usage("name two players");
    std::string error;
    // error is reused for each player and later for starting programs; parsePlayerChoice writes it
    // only on failure, so it is still empty once both parse.
    auto a = parsePlayerChoice(players[0], error);
    if (!a) return usage(error);
    auto b = parsePlayerChoice(players[1], error);
    if (!b) return usage(error);
    options.a = *a;
    options.b = *b;

    // A program that cannot even start or answer isready is a mistake on the command line,
    // not a hundred lost games.
    for (const PlayerChoice* choice : {&options.a, &options.b}) {
        if (choice->kind != PlayerChoice::Kind::Command) continue;
        auto child = ChildProcess::start(choice->argv, error);
        std::string line;
        if (child && (!child->writeLine("isready") ||
                      child->readLine(line, options.command.timeout) != ChildProcess::Read::Line ||
                      line != "readyok"))
            error = choice->argv[0] + " does not answer isready with readyok";
        // error is set either by start, when the program cannot run, or by the isready check
        // above.
        if (!child || !error.empty()) {
            std::cerr << "kolvaro-arena: " << error << "\n";
            return 1;
        }
    }

    FormationSet formations;
    std::vector<std::string> warnings;
    const std::string dir = folder.empty() ? KOLVARO_ARENA_FORMATIONS : folder;
    // A folder that cannot be listed is only a warning, since made-up formations may still give
    // games to play; if none are left, the run stops below.
    if (!formations.addFolder(dir, warnings, error)) warnings.push_back(error);
    // By default the shipped folder comes with 12 made-up formations, and a named folder with
    // none.
    if (generated < 0) generated = folder.empty() ? 12 : 0;
    if (!formations.addGenerated(static_cast<int>(generated), options.seed, error)) {
        std::cerr << "kolvaro-arena: " << error << "\n";
        return 1;
    }
    // Warnings are printed after generation, so a listing error appears together with the files
    // left out.
    for (const std::string& w : warnings) std::cerr << "kolvaro-arena: " << w << "\n";
    if (formations.all().empty()) {
        std::cerr << "kolvaro-arena: no formation to play\n";
        return 1;
    }

    // Progress is drawn only on a terminal; each update returns to the start of the line with a
    // carriage return, and the newline after the run ends it.
    const bool showProgress = isatty(STDERR_FILENO);
    const auto started = std::chrono::steady_clock::now();
    const auto records = runArena(options, formations, [&](int done) {
        if (showProgress)
            std::cerr << "\r" << done << "/" << options.games << " games" << std::flush;
    });
    if (showProgress) std::cerr << "\n";
    // Wall-clock seconds for all games, handed to the report.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    printReport(std::cout, options, formations, records, took.count());
    return 0;
}
