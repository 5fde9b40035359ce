// kolvaro: the game. `kolvaro --help` lists its few options. Started from a folder that holds the
// game's data/ (a build's run folder) it keeps every file there; otherwise it runs as installed
// (platform/paths.h).

#include <iostream>
#include <string>
#include <vector>

#include "app/startup.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const std::optional<int> status = handleCommandLine(arguments, std::cout, std::cerr))
        return *status;
    if (!settleFilePlaces(platform::currentEnvironment(), std::cerr)) return 1;
    return runGame(platform::Options{});
}
