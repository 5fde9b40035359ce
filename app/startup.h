#pragma once
// The whole program after the entry point: the command line, where files live, start-up, the
// top-level scene loop and shutdown. The game and the scripted test runner both call runGame().

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/platform.h"

// The command line of `kolvaro` (the arguments after the program's name). Nothing when the game
// is to start; otherwise the exit status: 0 after answering --help (the usage) or --version on
// `out`, 2 for anything else, with the problem and the usage on `err`.
std::optional<int> handleCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                                     std::ostream& err);

// Chooses where the game's files live for this run (platform::setPlaces) and, when installed,
// makes the player's folders and copies the shipped formations in on the first start. False,
// with the reason on `err` (a line in English, without the program's name) and in `shown` (in
// the language the system asks for, for the window) when the game cannot start: no pictures and
// sounds in either place, or no folder for the player's files. A failure to copy a shipped
// formation is only reported on `err`.
bool settleFilePlaces(const platform::PathEnvironment& environment, std::ostream& err,
                      std::string* shown = nullptr);

// Returns 0 after a normal end (the exit button or a closed window), -1 when the platform cannot
// start. `afterStart`, when given, runs once the platform, sounds and settings are ready and
// before the first scene is made (the scripted runner seeds and queues input there).
// `placesProblem` is what settleFilePlaces reported without stopping the start (a folder that
// could not be made, formations that could not be copied): the first title says it.
int runGame(const platform::Options& options, const std::function<void()>& afterStart = {},
            const std::string& placesProblem = {});
