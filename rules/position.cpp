/*
 * Keeps a Position's derived state in step with its cells, hands and turn: the per-side occupied,
 * stone and disc sets, the king counts and the Zobrist hash. put and setHandCount XOR the old
 * entry's key out and the new one's in, so as long as every change goes through them, hash equals
 * freshHash. isConsistent rebuilds the sets and counts from the cells and compares them with the
 * stored ones. endSetup settles decidable once.
 */
#include "rules/position.h"

#include "rules/zobrist.h"

Position Position::start() {
    Position pos;
    // Empty cells and zero hand counts hash to 0, so the empty start needs only the side-to-move
    // key. Each setHandCount below then swaps count 0's key for count 64's.
    pos.hash = zobrist::keys.firstToMove;
    for (Side side : {FirstSide, SecondSide}) {
        pos.setHandCount(side, 0, 64);
        pos.setHandCount(side, 1, 64);
    }
    return pos;
}

void Position::put(Square s, PieceByte piece) {
    assert(s < 81);
    PieceByte old = cells[s];
    // Writing the byte a cell already holds is a no-op, so it returns before touching the sets or
    // the counts.
    if (old == piece) return;
    const CellSet bit = cell_set::of(s);
    if (old) {
        const Side side = piece_byte::side(old);
        // The mask keeps 7 bits to index the cell's 128 keys; isConsistent refuses a stored byte
        // with the top bit set.
        hash ^= zobrist::keys.cell[s][old & 0x7f];
        occupied[side] &= ~bit;
        stones[side] &= ~bit;
        discs[side] &= ~bit;
        if (piece_byte::isKingByte(old)) --kings[side];
    }
    if (piece) {
        const Side side = piece_byte::side(piece);
        hash ^= zobrist::keys.cell[s][piece & 0x7f];
        occupied[side] |= bit;
        if (piece_byte::isStoneByte(piece)) stones[side] |= bit;
        if (piece_byte::isDiscByte(piece)) discs[side] |= bit;
        if (piece_byte::isKingByte(piece)) ++kings[side];
    }
    cells[s] = piece;
}

void Position::setHandCount(Side side, int entry, int count) {
    assert(entry >= 0 && entry < 16);
    // Clamping means addHandCount can't wrap the uint8 slot: count 3 with delta -5 gives 0, and 98
    // with delta +5 gives 99.
    count = count < 0 ? 0 : count > 99 ? 99 : count;
    auto& slot = hands[side][static_cast<std::size_t>(entry)];
    const auto& keys = zobrist::keys.hand[side][static_cast<std::size_t>(entry)];
    hash ^= keys[slot] ^ keys[static_cast<std::size_t>(count)];
    slot = static_cast<std::uint8_t>(count);
}

void Position::passTurn() {
    toMove = opposite(toMove);
    hash ^= zobrist::keys.firstToMove;
}

void Position::endSetup() {
    if (setupDone) return;
    setupDone = 1;
    // Computed only here, so a king lost later in play never changes decidable.
    decidable = kings[FirstSide] > 0 && kings[SecondSide] > 0;
}

std::uint64_t Position::freshHash() const {
    std::uint64_t h = toMove == FirstSide ? zobrist::keys.firstToMove : 0;
    for (Square s = 0; s < 81; ++s)
        if (cells[s]) h ^= zobrist::keys.cell[s][cells[s] & 0x7f];
    for (int side = 0; side < 2; ++side)
        for (std::size_t e = 0; e < 16; ++e) h ^= zobrist::keys.hand[side][e][hands[side][e]];
    return h;
}

bool Position::isConsistent() const {
    std::array<int, 2> kingCount{};
    std::array<CellSet, 2> occ{}, stoneSet{}, discSet{};
    for (Square s = 0; s < 81; ++s) {
        PieceByte b = cells[s];
        if (!b) continue;
        if (piece_byte::kindIndex(b) == 0 || piece_byte::kindIndex(b) >= piece_byte::kindCount ||
            (b & 0x80))
            return false;
        const Side side = piece_byte::side(b);
        occ[side] |= cell_set::of(s);
        if (piece_byte::isKingByte(b)) ++kingCount[side];
        if (piece_byte::isStoneByte(b)) stoneSet[side] |= cell_set::of(s);
        if (piece_byte::isDiscByte(b)) discSet[side] |= cell_set::of(s);
    }
    for (const auto& hand : hands)
        for (auto count : hand)
            if (count > 99) return false;
    for (int side = 0; side < 2; ++side)
        if (kingCount[side] != kings[side] || occ[side] != occupied[side] ||
            stoneSet[side] != stones[side] || discSet[side] != discs[side])
            return false;
    if (running > 1 || winner > 2 || (toMove != FirstSide && toMove != SecondSide)) return false;
    // Only endSetup sets decidable, so decidable without setupDone means the fields were written
    // directly.
    if (decidable && !setupDone) return false;
    return hash == freshHash();
}
