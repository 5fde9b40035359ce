// Board-file reader into a match board: whatever the bytes, reading stays in bounds, the board
// holds only known pieces and counts 0..99, and writing the result back and reading it again
// gives the same formation.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "formations/core/board_file.h"
#include "match/core/action_channel.h"
#include "match/core/match_board.h"

namespace {

struct Session {
    ActionChannel channel;
    MatchBoard board{&channel, nullptr, nullptr};
    Session() { channel.board = &board; }
};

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
    for (const auto& p : s.board.cells) check(!p || (isKnownKind(p->kind()) && p->board == &s.board));
    for (int side : {0, 1})
        for (int c : s.board.handOf(static_cast<std::uint8_t>(side)).counts) check(c >= 0 && c <= 99);
    check(s.board.turn == 1);

    // The same formation written out and read back.
    std::vector<std::uint8_t> bytes = boardFileBytes(s.board.handFirst.counts, s.board.handSecond.counts, s.board.cells);
    int pieces = 0;
    for (const auto& p : s.board.cells) pieces += p != nullptr;
    check(bytes.size() == 4u * (33u + static_cast<unsigned>(pieces)));
    writeFile(path, bytes.data(), bytes.size());
    Session again;
    check(again.channel.loadSetup(path) == SetupStatus::Complete);
    for (int i = 0; i < 81; ++i) {
        const Piece* a = s.board.cells[i].get();
        const Piece* b = again.board.cells[i].get();
        check((a == nullptr) == (b == nullptr));
        if (a) check(a->kind() == b->kind() && a->side == b->side);
    }
    check(s.board.handFirst.counts == again.board.handFirst.counts);
    check(s.board.handSecond.counts == again.board.handSecond.counts);
    return 0;
}
