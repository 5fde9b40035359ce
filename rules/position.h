#pragma once
// Position: everything the rules know about a match, as a small value. The 81 cells, both
// hands, the side to move, whether the match runs and who won, and whether it can be decided
// at all. Copied and compared freely (the computer player searches millions of them); no
// allocation, no pointers, no platform. Changed only through put/setHandCount/addHandCount/
// passTurn and the setup and play functions in play.h, which keep the counts and the Zobrist
// hash and the cell sets in step.

#include <array>
#include <cassert>
#include <cstdint>

#include "rules/cell_set.h"
#include "rules/piece_byte.h"

struct Position {
    // An empty board before its setup: first to move, running, 64 stones and 64 discs in each
    // hand, not decidable until the setup ends.
    static Position start();

    PieceByte at(Square s) const { return cells[s]; }
    PieceByte at(int x, int y) const { return cells[makeSquare(x, y)]; }
    int handCount(Side side, int entry) const {
        return hands[side][static_cast<std::size_t>(entry)];
    }
    bool canBeDecided() const { return decidable != 0; }
    // The match ended without a winner: its side to move had no legal action (see play.h).
    bool standsStill() const { return setupDone && !running && winner == 0; }
    CellSet empty() const { return cell_set::all & ~(occupied[0] | occupied[1]); }

    // Puts a piece byte (0 empties the cell); keeps king and disc counts and the hash.
    void put(Square s, PieceByte piece);
    // Sets or changes a hand entry's count, clamped to 0..99 like the hand panels.
    void setHandCount(Side side, int entry, int count);
    void addHandCount(Side side, int entry, int delta) {
        setHandCount(side, entry, handCount(side, entry) + delta);
    }
    void passTurn();
    // The end of the setup: from here on the match can be decided exactly when both sides have
    // a king standing now. Only the first call counts.
    void endSetup();

    // Counts in range, king and disc counts agree with the cells, the hash equals freshHash().
    bool isConsistent() const;
    // The hash computed from scratch.
    std::uint64_t freshHash() const;

    bool operator==(const Position&) const = default;

    std::array<PieceByte, 81> cells{};
    std::array<std::array<std::uint8_t, 16>, 2> hands{};  // [side][hand entry]
    std::array<CellSet, 2> occupied{};                    // cells holding a piece, per side
    std::array<CellSet, 2> stones{};                      // go stones standing, per side
    std::array<CellSet, 2> discs{};                       // reversi discs standing, per side
    std::array<std::uint8_t, 2> kings{};                  // kings standing, per side
    Side toMove = FirstSide;
    std::uint8_t running = 1;  // 0 once a side has won or the match stands still
    std::uint8_t winner = 0;   // 1 the first player has won, 2 the second
    std::uint8_t setupDone = 0;
    std::uint8_t decidable = 0;
    std::uint64_t hash = 0;
};

// Debug and sanitizer builds check every invariant after each change made through play.h.
#ifdef NDEBUG
#define KOLVARO_ASSERT_CONSISTENT(pos) ((void)0)
#else
#define KOLVARO_ASSERT_CONSISTENT(pos) assert((pos).isConsistent())
#endif
