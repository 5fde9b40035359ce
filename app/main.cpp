// kolvaro: the game. `kolvaro --help` lists its few options. Started from a folder that holds the
// game's data/ (a build's run folder) it keeps every file there; otherwise it runs as installed
// (platform/paths.h).

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/alert.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const std::optional<int> status = handleCommandLine(arguments, std::cout, std::cerr))
        return *status;
    std::ostringstream problem;
    std::string shown;
    const bool settled = settleFilePlaces(platform::currentEnvironment(), problem, &shown);
    std::string text = problem.str();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!settled) {
        // Started from the desktop menu, the player would see nothing on standard error alone.
        platform::alertStartFailure(text, shown);
        return 1;
    }
    if (!text.empty()) std::cerr << "kolvaro: " << text << "\n";
    return runGame(platform::Options{}, {}, text);
}
