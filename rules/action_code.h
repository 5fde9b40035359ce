#pragma once
// ActionCode: every change of a match is one signed 32-bit code whose decimal digits carry the
// action type (digit 7), a kind or hand entry (digits 4..6) and up to four coordinates:
//   code = d0 + 10*d1 + 100*d2 + 1000*d3 + 10000*K + 10000000*T
// Move (T 0): (d3,d2) -> (d1,d0), K = 0 or the promoted kind. Drop (T 1): kind K on (d1,d0).
// Place (T 2) and SetHandCount (T 3): setup, side S = 1 when digits 2 and 3 are both 0, else 0;
// SetHandCount sets entry K to 10*d1 + d0. EndOfSetup is 99999999 (T 9).
// In files and on the wire a code is 4 bytes, little-endian (CodeWriter / CodeReader).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using ActionCode = std::int32_t;

enum ActionType { Move = 0, Drop = 1, Place = 2, SetHandCount = 3, EndOfSetup = 9 };
constexpr ActionCode EndOfSetupCode = 99999999;

struct CodeFields {
    int type = 0;
    int kind = 0;  // K
    int d3 = 0, d2 = 0, d1 = 0, d0 = 0;
    std::uint8_t side = 1;  // S, for Place and SetHandCount
};

// Splits a code into its fields (a negative code gives type -1).
CodeFields decodeCode(ActionCode code);
ActionCode encodeCode(int type, int kind, int d3, int d2, int d1, int d0);
ActionCode moveCode(int newKind, int fromX, int fromY, int toX, int toY);
ActionCode dropCode(int kind, int x, int y);
ActionCode placeCode(int kind, std::uint8_t side, int x, int y);
ActionCode setHandCountCode(int entry, int count, std::uint8_t side);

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
