// Board-file reader into a match board, from memory: whatever the bytes, reading stays in
// bounds, the board holds only known pieces and counts 0..99, and writing the result back and
// reading it again gives the same formation.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "formations/core/board_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace fuzz;

// The setup as a match takes it from a file (ActionChannel::loadSetup), read from memory: each
// record that is a valid setup code is recorded and applied, the others are skipped, and the
// end marker follows however the read ended.
BoardFileStatus load(Session& s, std::span<const std::uint8_t> bytes) {
    BoardFileStatus status = readBoardFile(bytes, [&](ActionCode code) {
        if (!checkSetupCode(code)) check(!s.channel.recordAndApply(code));
    });
    check(!s.channel.recordAndApply(EndOfSetupCode));
    return status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    Session s;
    BoardFileStatus status = load(s, {data, size});
    check(status == BoardFileStatus::Complete || status == BoardFileStatus::Truncated);
    check(s.channel.lastRecorded() == EndOfSetupCode);
    checkInvariants(s);
    check(s.pos.toMove == FirstSide);

    // The same formation written out and read back.
    std::vector<std::uint8_t> bytes =
        boardFileBytes(countsOf(s.pos, FirstSide), countsOf(s.pos, SecondSide), s.pos.cells);
    int pieces = 0;
    for (PieceByte p : s.pos.cells) pieces += p != 0;
    check(bytes.size() == 4u * (33u + static_cast<unsigned>(pieces)));
    Session again;
    check(load(again, bytes) == BoardFileStatus::Complete);
    check(s.pos.cells == again.pos.cells);
    check(s.pos.hands == again.pos.hands);
    return 0;
}
