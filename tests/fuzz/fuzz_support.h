#pragma once
// What the fuzz targets share: a match board with its channel, a check that stops the run
// with a finding, and the state a code can change, to see that a refused code changed nothing.

#include <array>
#include <cstdint>
#include <cstdlib>

#include "match/core/action_channel.h"
#include "match/core/match_board.h"

namespace fuzz {

struct Session {
    ActionChannel channel;
    MatchBoard board{&channel, nullptr, nullptr};
    Session() { channel.board = &board; }
};

inline void check(bool ok)
{
    if (!ok) std::abort();
}

// Everything of a session a code can change.
struct Snapshot {
    std::array<int, 81> cells;
    std::array<int, 16> first, second;
    int turn, running, historyNext;
    bool operator==(const Snapshot&) const = default;
};

inline Snapshot snapshot(const Session& s)
{
    Snapshot out;
    for (int i = 0; i < 81; ++i) {
        const Piece* p = s.board.cells[i].get();
        out.cells[i] = p ? p->kind() * 2 + p->side : -1;
    }
    out.first = s.board.handFirst.counts;
    out.second = s.board.handSecond.counts;
    out.turn = s.board.turn;
    out.running = s.board.running;
    out.historyNext = s.channel.historyNext;
    return out;
}

// Only known pieces of either side on the board, of this board; counts 0..99; a side to move.
inline void checkInvariants(const Session& s)
{
    for (const auto& p : s.board.cells)
        check(!p || (isKnownKind(p->kind()) && (p->side == 0 || p->side == 1) && p->board == &s.board));
    for (int side : {0, 1})
        for (int c : s.board.handOf(static_cast<std::uint8_t>(side)).counts) check(c >= 0 && c <= 99);
    check(s.board.turn == 0 || s.board.turn == 1);
}

}  // namespace fuzz
