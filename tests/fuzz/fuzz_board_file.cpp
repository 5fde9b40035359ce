// Board-file reader into a match board: whatever the bytes, reading stays in bounds, the board
// holds only known pieces and counts 0..99, and writing the result back and reading it again
// gives the same formation.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "formations/core/board_file.h"
#include "match/core/action_channel.h"

namespace {

struct Session {
    Position pos = Position::start();
    ActionChannel channel{pos};
};

std::array<int, 16> countsOf(const Position& pos, Side side)
{
    std::array<int, 16> out{};
    for (int e = 0; e < 16; ++e) out[static_cast<std::size_t>(e)] = pos.handCount(side, e);
    return out;
}

void check(bool ok)
{
    if (!ok) std::abort();
}

// The file lives in memory (a memfd reached through /proc), so every run is only the reader's
// own work and never waits for a disk.
int scratchFd()
{
    static int fd = ::memfd_create("kolvaro-fuzz-board", 0);
    check(fd >= 0);
    return fd;
}

std::string scratchPath() { return "/proc/self/fd/" + std::to_string(scratchFd()); }

void writeFile(const std::string&, const std::uint8_t* data, size_t size)
{
    int fd = scratchFd();
    check(::ftruncate(fd, 0) == 0);
    check(::pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const std::string path = scratchPath();
    writeFile(path, data, size);
    Session s;
    SetupStatus status = s.channel.loadSetup(path);
    check(status == SetupStatus::Complete || status == SetupStatus::Truncated);
    check(s.channel.lastRecorded() == EndOfSetupCode);
    for (PieceByte p : s.pos.cells) check(!p || isKnownKind(piece_byte::kindCode(p)));
    check(s.pos.isConsistent());
    check(s.pos.toMove == FirstSide);

    // The same formation written out and read back.
    std::vector<std::uint8_t> bytes = boardFileBytes(countsOf(s.pos, FirstSide), countsOf(s.pos, SecondSide), s.pos.cells);
    int pieces = 0;
    for (PieceByte p : s.pos.cells) pieces += p != 0;
    check(bytes.size() == 4u * (33u + static_cast<unsigned>(pieces)));
    writeFile(path, bytes.data(), bytes.size());
    Session again;
    check(again.channel.loadSetup(path) == SetupStatus::Complete);
    check(s.pos.cells == again.pos.cells);
    check(s.pos.hands == again.pos.hands);
    return 0;
}
