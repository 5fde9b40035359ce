#include "rules/piece_kind.h"

bool isKnownKind(int kind) {
    if (kind == kinds::Stone || kind == kinds::Disc) return true;
    if (kind >= kinds::ChessPawn && kind <= kinds::ChessKing) return true;
    // Shogi: 400..411, 413, 414 (the gold general and the king have no promoted form).
    return (kind >= 400 && kind <= 411) || kind == 413 || kind == 414;
}

int handEntryForKind(int kind) {
    // The first entry whose kind equals the piece's kind or the piece's kind minus 8; only
    // promoted shogi kinds ever match by the second rule, since no other kind is 8 above one
    // of the entries and still known.
    if (!isKnownKind(kind)) return -1;
    for (int e = 0; e < handEntryCount; ++e) {
        if (handEntryKinds[e] == kind || handEntryKinds[e] == kind - kinds::ShogiPromotionOffset)
            return e;
    }
    return -1;
}

int spriteIndexFor(int kind, std::uint8_t side, bool flipped) {
    if (!isKnownKind(kind)) return -1;
    if (kind == kinds::Stone) return side ? 1 : 9;
    if (kind == kinds::Disc) return side ? 0 : 8;
    if (kind < 400) {
        int sub = kind - 300;
        return side ? sub : sub + 8;
    }
    // Shogi pieces are drawn pointing away from their owner, so the sheet row depends on
    // whether the owner sits at the bottom of this view. The second player's king has its own
    // picture (cell 15 of the shogi block).
    int s = kind - 400;
    if (s == 7 && side == 0) s = 15;
    bool ownerAtTop = (side != 0) == flipped;
    return ownerAtTop ? s + 32 : s + 16;
}
