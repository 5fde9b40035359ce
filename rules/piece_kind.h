#pragma once
// Piece kind codes: the name of a kind in board files, on the wire, in action codes and in the
// hand panels. These are all the kinds; anything else names no piece.

#include <array>
#include <cstdint>

namespace kinds {
constexpr int Stone = 100;  // go
constexpr int Disc = 200;   // reversi
constexpr int ChessPawn = 302;
constexpr int ChessRook = 303;
constexpr int ChessBishop = 304;
constexpr int ChessKnight = 305;
constexpr int ChessQueen = 306;
constexpr int ChessKing = 307;
constexpr int ShogiPawn = 400;
constexpr int ShogiLance = 401;
constexpr int ShogiKnight = 402;
constexpr int ShogiSilver = 403;
constexpr int ShogiGold = 404;
constexpr int ShogiBishop = 405;
constexpr int ShogiRook = 406;
constexpr int ShogiKing = 407;
// Promoted shogi kinds are always their base kind + 8: 408..411, 413, 414.
constexpr int ShogiPromotionOffset = 8;
}  // namespace kinds

// The 16 hand entries in their fixed order; the index is also the K field of a SetHandCount
// code and the order in which board files carry the counts.
constexpr std::array<int, 16> handEntryKinds = {100, 200, 302, 303, 304, 305, 306, 307,
                                                400, 401, 402, 403, 404, 405, 406, 407};
constexpr int handEntryCount = 16;

// True for every kind a piece can have.
bool isKnownKind(int kind);
// Chess king or shogi king.
constexpr bool isKing(int kind) {
    return kind == kinds::ChessKing || kind == kinds::ShogiKing;
}
// The hand entry that counts a piece of this kind (a promoted shogi kind counts on its base
// kind's entry), or -1 when no entry matches.
int handEntryForKind(int kind);
// The sprite cell of koma.png for a kind and side (1 first player, 0 second) in a view that is
// flipped or not; -1 for an unknown kind. Same result as the piece's spriteIndex().
int spriteIndexFor(int kind, std::uint8_t side, bool flipped);
