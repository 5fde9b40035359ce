#pragma once
// The small value types of the rules core: a side, a cell and what stands on a cell, each one
// byte. A PieceByte packs a kind (as an index into the 22 known kinds), the owner and one flag
// the rules keep per piece: a chess pawn that has not moved yet, or a promotable shogi piece
// that stands in its zone after its owner declined to promote there.

#include <array>
#include <cstdint>

#include "rules/piece_kind.h"

// 1 the first player (bottom, moves first), 0 the second: the same values as the codes' S.
enum Side : std::uint8_t { SecondSide = 0, FirstSide = 1 };
constexpr Side opposite(Side side) {
    return side == FirstSide ? SecondSide : FirstSide;
}

// A board cell, x*9 + y with (0, 0) top-left of the unflipped view; 0..80.
using Square = std::uint8_t;
constexpr Square makeSquare(int x, int y) {
    return static_cast<Square>(x * 9 + y);
}
constexpr int squareX(Square s) {
    return s / 9;
}
constexpr int squareY(Square s) {
    return s % 9;
}

// 0 for an empty cell.
using PieceByte = std::uint8_t;

namespace piece_byte {
// The known kinds in index order; index 0 is "no piece".
constexpr std::array<std::int16_t, 23> kindOfIndex = {0,   100, 200, 302, 303, 304, 305, 306,
                                                      307, 400, 401, 402, 403, 404, 405, 406,
                                                      407, 408, 409, 410, 411, 413, 414};
constexpr int kindCount = 23;

constexpr int indexOfKind(int kind) {
    for (int i = 1; i < kindCount; ++i)
        if (kindOfIndex[static_cast<std::size_t>(i)] == kind) return i;
    return 0;
}

constexpr std::uint8_t sideBit = 0x20;
constexpr std::uint8_t flagBit = 0x40;
constexpr std::uint8_t indexMask = 0x1f;

// A piece of a known kind; flag per the rules above (set by the caller).
constexpr PieceByte make(int kind, int side, bool flag = false) {
    return static_cast<PieceByte>(indexOfKind(kind) | (side ? sideBit : 0) | (flag ? flagBit : 0));
}
constexpr int kindIndex(PieceByte b) {
    return b & indexMask;
}
constexpr int kindCode(PieceByte b) {
    return kindOfIndex[static_cast<std::size_t>(b & indexMask)];
}
constexpr Side side(PieceByte b) {
    return (b & sideBit) ? FirstSide : SecondSide;
}
constexpr bool flag(PieceByte b) {
    return (b & flagBit) != 0;
}
constexpr PieceByte withSide(PieceByte b, int s) {
    return static_cast<PieceByte>((b & ~sideBit) | (s ? sideBit : 0));
}
constexpr PieceByte withFlag(PieceByte b, bool f) {
    return static_cast<PieceByte>((b & ~flagBit) | (f ? flagBit : 0));
}
constexpr bool isKingByte(PieceByte b) {
    return b && isKing(kindCode(b));
}
constexpr bool isDiscByte(PieceByte b) {
    return kindCode(b) == kinds::Disc;
}
constexpr bool isStoneByte(PieceByte b) {
    return kindCode(b) == kinds::Stone;
}
}  // namespace piece_byte

// The 81 cells of a board (match, editor or formation file), index x*9 + y; 0 is empty.
using BoardCells = std::array<PieceByte, 81>;
