#pragma once
// ActionCode: every change of a match is one signed 32-bit code whose decimal digits carry the
// action type (digit 7), a kind or hand entry (digits 4..6) and up to four coordinates:
//   code = d0 + 10*d1 + 100*d2 + 1000*d3 + 10000*K + 10000000*T
// Move (T 0): (d3,d2) -> (d1,d0), K = 0 or the promoted kind. Drop (T 1): kind K on (d1,d0).
// Place (T 2) and SetHandCount (T 3): setup, side S = 1 when digits 2 and 3 are both 0, else 0;
// SetHandCount sets entry K to 10*d1 + d0. EndOfSetup is 99999999 (T 9).
// In files and on the wire a code is 4 bytes, little-endian (CodeWriter / CodeReader).
//
// The digits are read only through ActionCode's accessors: the engine, the views, the records
// and the tools never divide a code by hand. The value itself is the one in files and on the
// wire, unchanged.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <type_traits>
#include <string>
#include <vector>

#include "rules/piece_byte.h"

// The action type digit. NoType is what a negative code reads as.
enum ActionType : int {
    NoType = -1,
    Move = 0,
    Drop = 1,
    Place = 2,
    SetHandCount = 3,
    EndOfSetup = 9
};

// A cell named by two digits of a code: column x and row y, each 0..9 (9 is off the board).
struct CodeCell {
    int x = 0;
    int y = 0;

    // Both digits name a cell of the 9x9 board.
    constexpr bool onBoard() const { return x < 9 && y < 9; }
    // The board cell; the cell is assumed to be on the board.
    constexpr Square square() const { return makeSquare(x, y); }
    bool operator==(const CodeCell&) const = default;
};

class ActionCode {
public:
    // Uninitialised like the integer it replaces, so fixed lists of codes cost nothing to make.
    ActionCode() = default;
    // Any 32-bit value read from a file, the wire or a command line is a code; the checks in
    // actions.h decide whether it means anything.
    constexpr ActionCode(std::int32_t value) : raw(value) {}

    // The integer as it is written to files and the wire.
    constexpr std::int32_t value() const { return raw; }

    // The type digit (digit 7); NoType for a negative code.
    constexpr ActionType type() const {
        return raw < 0 ? NoType : static_cast<ActionType>(raw / 10000000 % 10);
    }
    // Digits 4..6: the promoted kind of a Move (0 keeps the piece), the kind of a Drop or a
    // Place, the hand entry of a SetHandCount.
    constexpr int kind() const { return raw / 10000 % 1000; }
    // The source cell of a Move (digits 3 and 2).
    constexpr CodeCell from() const { return {raw / 1000 % 10, raw / 100 % 10}; }
    // The target cell of a Move, a Drop or a Place (digits 1 and 0).
    constexpr CodeCell to() const { return {raw / 10 % 10, raw % 10}; }
    // The side a Place or a SetHandCount is for: the first when digits 2 and 3 are both 0.
    constexpr Side side() const { return sideDigits() == 0 ? FirstSide : SecondSide; }
    // Digits 2 and 3 of a Place or a SetHandCount as a number: 0 names the first side, any
    // other the second (the files this game writes use 1).
    constexpr int sideDigits() const { return raw / 100 % 100; }
    // The count a SetHandCount sets (digits 1 and 0).
    constexpr int handCount() const { return raw % 100; }
    // A Move or a Drop: an action of the play, not of the setup.
    constexpr bool isPlay() const { return type() == Move || type() == Drop; }

    // Codes compare as their integers.
    constexpr auto operator<=>(const ActionCode&) const = default;

private:
    std::int32_t raw;
};

// The code with the given digits, each assumed to be in range (kind 0..999, the rest 0..9).
constexpr ActionCode encodeCode(int type, int kind, int d3, int d2, int d1, int d0) {
    return d0 + 10 * d1 + 100 * d2 + 1000 * d3 + 10000 * kind + 10000000 * type;
}
// A Move from (fromX, fromY) to (toX, toY); newKind 0 keeps the piece, else it is the kind
// it promotes to.
constexpr ActionCode moveCode(int newKind, int fromX, int fromY, int toX, int toY) {
    return encodeCode(Move, newKind, fromX, fromY, toX, toY);
}
// A Drop of `kind` from the hand of the side to move on (x, y).
constexpr ActionCode dropCode(int kind, int x, int y) {
    return encodeCode(Drop, kind, 0, 0, x, y);
}
// A Place of `kind` for `side` on (x, y) during the setup; an unknown kind empties the cell.
constexpr ActionCode placeCode(int kind, std::uint8_t side, int x, int y) {
    return encodeCode(Place, kind, 0, side ? 0 : 1, x, y);
}
// A SetHandCount of hand entry `entry` for `side` to `count`, clamped to 0..99.
constexpr ActionCode setHandCountCode(int entry, int count, std::uint8_t side) {
    count = count < 0 ? 0 : count > 99 ? 99 : count;
    return encodeCode(SetHandCount, entry, 0, side ? 0 : 1, count / 10, count % 10);
}
constexpr ActionCode EndOfSetupCode = 99999999;

// Writes the code's integer, for messages and test failures.
std::ostream& operator<<(std::ostream& out, ActionCode code);
static_assert(sizeof(ActionCode) == 4 && std::is_trivially_copyable_v<ActionCode>,
              "a code is copied as freely as the integer it carries");

// Why a code was refused. A refused code changes nothing.
enum class CodeError {
    Negative,        // below zero
    UnknownType,     // a type digit other than 0, 1, 2, 3, 9
    CellOutOfRange,  // a digit 9 where a cell is named
    EmptySource,     // a Move from an empty cell
    SameCell,        // a Move onto its own cell
    UnknownKind,     // a kind no piece has (Move with K != 0, Drop)
    OccupiedTarget,  // a Drop on an occupied cell
    UnknownEntry,    // a SetHandCount entry outside 0..15
    NotLegal,        // a Move or Drop the side to move could not make (checked play)
    MatchDecided,    // an action after the match has been decided (checked play)
    NotSetup,        // during setup, anything but Place, SetHandCount, EndOfSetup
    NotPlay,         // during play, anything but Move and Drop
};
std::string describeCodeError(CodeError error);

// Little-endian writer of codes, for files and the network alike.
class CodeWriter {
public:
    void write(ActionCode code);
    const std::vector<std::uint8_t>& bytes() const { return data; }

private:
    std::vector<std::uint8_t> data;
};

// Little-endian reader over a byte range. Reading past the end is a state, not a crash:
// next() returns false and `partial()` tells whether 1..3 stray bytes were left over.
class CodeReader {
public:
    CodeReader(const std::uint8_t* data, std::size_t size);
    bool next(ActionCode& code);
    std::size_t remaining() const { return size - pos; }
    bool partial() const { return remaining() > 0 && remaining() < 4; }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
};

void writeCodeBytes(ActionCode code, std::uint8_t out[4]);
ActionCode readCodeBytes(const std::uint8_t in[4]);
