#pragma once
// A piece byte read the way the tests ask about a cell: `at(x, y)->kind()`, `->side`, and a
// comparison with nullptr for an empty cell.

#include <cstddef>
#include <ostream>

#include "rules/piece_byte.h"

struct PieceView {
    PieceView(PieceByte b = 0) : byte(b), side(b ? piece_byte::side(b) : -1) {}
    int kind() const { return piece_byte::kindCode(byte); }
    bool flag() const { return piece_byte::flag(byte); }
    const PieceView* operator->() const { return this; }
    explicit operator bool() const { return byte != 0; }
    friend bool operator==(const PieceView& a, std::nullptr_t) { return a.byte == 0; }
    friend bool operator!=(const PieceView& a, std::nullptr_t) { return a.byte != 0; }
    friend std::ostream& operator<<(std::ostream& out, const PieceView& p) {
        return p.byte ? out << p.kind() << (p.side ? "+" : "-") : out << "empty";
    }

    PieceByte byte;
    int side;
};

// The piece a hand entry of a side stands for.
inline PieceByte entryPiece(int side, int entry) {
    return piece_byte::make(handEntryKinds[static_cast<std::size_t>(entry)], side);
}
