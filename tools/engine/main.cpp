// kolvaro-engine: the computer player on standard input and output, for scripts, the arena
// and other programs. The protocol is in engine_protocol.cpp (engineProtocolHelp).

#include <iostream>
#include <random>
#include <string>

#include "tools/common/decimal_argument.h"
#include "tools/engine/engine_protocol.h"

namespace {

const char* const usageText = "usage: kolvaro-engine [--seed S] | --help | --version\n";
const char* const versionText = "kolvaro-engine 1.0\n";

}  // namespace

int main(int argc, char** argv) {
    std::uint32_t seed = std::random_device{}();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long long value = 0;
        if (arg == "--help" || arg == "-h") {
            std::cout << usageText
                      << "\nThe computer player of kolvaro on standard input and output.\n"
                         "--seed S makes the levels' random choices repeatable (0..4294967295).\n\n"
                      << engineProtocolHelp;
            return 0;
        }
        if (arg == "--version") {
            std::cout << versionText;
            return 0;
        }
        if (arg == "--seed" && i + 1 < argc && parseDecimal(argv[i + 1], value) && value >= 0 &&
            value <= 0xffffffffLL) {
            seed = static_cast<std::uint32_t>(value);
            ++i;
            continue;
        }
        std::cerr << "kolvaro-engine: unknown or incomplete option \"" << arg << "\"\n"
                  << usageText;
        return 2;
    }
    std::ios::sync_with_stdio(false);
    // Answers are written by the search thread too, under the protocol's lock; a read of cin
    // must not flush cout behind that lock's back.
    std::cin.tie(nullptr);
    EngineProtocol protocol(
        [](const std::string& line) { std::cout << line << '\n'
                                                << std::flush; }, seed);
    runEngineProtocol(std::cin, protocol);
    return 0;
}
