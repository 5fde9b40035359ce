// A stream of codes applied to a match board: first a setup phase (checked as a peer's setup
// is checked), then play, mixing checked and unchecked codes and picks among the legal
// actions. A refused code must change nothing; the board never holds anything out of bounds.

#include <cstdint>
#include <cstdlib>
#include <array>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_support.h"

using namespace fuzz;

// A formation and a match: scripts/fuzz.sh bounds inputs at 1024 bytes, the same 200 codes.
constexpr int maxSteps = 200;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    Session s;
    bool setup = true;
    int steps = 0;
    InvariantWatch invariants(s);
    for (size_t pos = 0; pos + 5 <= size && steps < maxSteps; pos += 5, ++steps) {
        std::uint8_t op = data[pos];
        ActionCode code = readCodeBytes(data + pos + 1);
        if (setup) {
            // A setup code in the editor's range, or raw bytes; 0xFF ends the setup.
            if (op == 0xFF)
                code = EndOfSetupCode;
            else if (op & 1)
                code = static_cast<ActionCode>(20000000 +
                                               static_cast<std::uint32_t>(code.value()) % 20000000);
            if (checkSetupCode(code)) continue;
            check(!s.channel.recordAndApply(code));
            if (code == EndOfSetupCode) {
                setup = false;
            }
            invariants.step();
            continue;
        }
        Snapshot before = snapshot(s);
        switch (op % 4) {
        case 0: {  // a raw code, unchecked: refused ones change nothing
            if (auto error = s.channel.recordAndApply(code)) check(snapshot(s) == before);
            break;
        }
        case 1: {  // a raw code through the peer's check
            auto error = checkPlayCode(s.pos, code);
            check(snapshot(s) == before);
            if (!error) check(!s.channel.recordAndApply(code));
            break;
        }
        case 2: {  // one of the legal actions
            const ActionList& actions = legalList(s.pos);
            check(snapshot(s) == before);
            if (actions.empty()) break;
            ActionCode pick = actions[static_cast<std::uint32_t>(code.value()) % actions.size()];
            check(isLegal(s.pos, pick));
            check(!checkPlayCode(s.pos, pick));
            check(!s.channel.recordAndApply(pick));
            check(s.channel.lastRecorded() == pick);
            break;
        }
        default: {  // a code in the move/drop range, unchecked
            ActionCode near =
                static_cast<ActionCode>(static_cast<std::uint32_t>(code.value()) % 20000000);
            if (s.channel.recordAndApply(near)) check(snapshot(s) == before);
            break;
        }
        }
        invariants.step();
    }
    return 0;
}
