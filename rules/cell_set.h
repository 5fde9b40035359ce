#pragma once
// CellSet: a set of board cells as one 128-bit word, bit s for Square s. The move generator and
// the go and reversi rules work on whole sets at once.

#include <cstdint>

#include "rules/piece_byte.h"

using CellSet = unsigned __int128;

namespace cell_set {
constexpr CellSet one = 1;
constexpr CellSet of(Square s) {
    return one << s;
}
constexpr CellSet all = (one << 81) - 1;
constexpr bool has(CellSet set, Square s) {
    return (set >> s) & 1;
}
constexpr int lowest(CellSet set) {
    auto lo = static_cast<std::uint64_t>(set);
    return lo ? __builtin_ctzll(lo) : 64 + __builtin_ctzll(static_cast<std::uint64_t>(set >> 64));
}
// The bits of a 64-bit word: the processor's instruction when the build targets it, else the
// same sum of bit pairs, nibbles and bytes inline (the library call it would otherwise make took
// a tenth of the computer player's time).
constexpr int bitCount(std::uint64_t x) {
#ifdef __POPCNT__
    return __builtin_popcountll(x);
#else
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
#endif
}
constexpr int count(CellSet set) {
    return bitCount(static_cast<std::uint64_t>(set)) +
           bitCount(static_cast<std::uint64_t>(set >> 64));
}

// The cells of row y (all x) and their complement, used to keep shifts inside a column.
constexpr CellSet rowMask(int y) {
    CellSet m = 0;
    for (int x = 0; x < 9; ++x) m |= of(makeSquare(x, y));
    return m;
}
constexpr CellSet notRow0 = all & ~rowMask(0);
constexpr CellSet notRow8 = all & ~rowMask(8);

// Every cell of `set` moved one step by (dx, dy), each -1..1; cells that leave the board drop.
constexpr CellSet shift(CellSet set, int dx, int dy) {
    if (dy > 0)
        set = (set & notRow8) << 1;
    else if (dy < 0)
        set = (set & notRow0) >> 1;
    if (dx > 0)
        set = (set << 9) & all;
    else if (dx < 0)
        set >>= 9;
    return set;
}
// The four orthogonal neighbours of every cell of `set`.
constexpr CellSet neighbours(CellSet set) {
    return shift(set, 1, 0) | shift(set, -1, 0) | shift(set, 0, 1) | shift(set, 0, -1);
}

// Calls f(Square) for every cell of the set in ascending order (x, then y).
template <typename F>
inline void forEach(CellSet set, F&& f) {
    while (set) {
        int s = lowest(set);
        f(static_cast<Square>(s));
        set &= set - 1;
    }
}
}  // namespace cell_set
