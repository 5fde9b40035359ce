/*
 * Turns action codes into an error's message, a code's decimal integer for streams, and the four
 * little-endian bytes that files and the wire carry. CodeWriter appends each code's bytes to its
 * own vector and CodeReader walks a caller-owned range four bytes at a time, so what one writes
 * the other reads back code for code.
 */
#include "rules/action_code.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, ActionCode code) {
    return out << code.value();
}

std::string describeCodeError(CodeError error) {
    switch (error) {
    case CodeError::Negative: return "negative code";
    case CodeError::UnknownType: return "unknown action type";
    case CodeError::CellOutOfRange: return "cell outside the board";
    case CodeError::EmptySource: return "move from an empty cell";
    case CodeError::SameCell: return "move onto its own cell";
    case CodeError::UnknownKind: return "unknown piece kind";
    case CodeError::OccupiedTarget: return "drop on an occupied cell";
    case CodeError::UnknownEntry: return "unknown hand entry";
    case CodeError::NotLegal: return "not a legal action of the side to move";
    case CodeError::MatchDecided: return "the match is already decided";
    case CodeError::NotSetup: return "not a setup code";
    case CodeError::NotPlay: return "not a move or a drop";
    }
    return "invalid code";
}

void writeCodeBytes(ActionCode code, std::uint8_t out[4]) {
    // Going through uint32 keeps the two's-complement bits: -1 is written FF FF FF FF and read
    // back as -1, and 12345678 (0x00BC614E) is written 4E 61 BC 00.
    auto u = static_cast<std::uint32_t>(code.value());
    out[0] = static_cast<std::uint8_t>(u);
    out[1] = static_cast<std::uint8_t>(u >> 8);
    out[2] = static_cast<std::uint8_t>(u >> 16);
    out[3] = static_cast<std::uint8_t>(u >> 24);
}

ActionCode readCodeBytes(const std::uint8_t in[4]) {
    std::uint32_t u = std::uint32_t(in[0]) | std::uint32_t(in[1]) << 8 |
                      std::uint32_t(in[2]) << 16 | std::uint32_t(in[3]) << 24;
    return static_cast<ActionCode>(u);
}

void CodeWriter::write(ActionCode code) {
    std::uint8_t b[4];
    writeCodeBytes(code, b);
    data.insert(data.end(), b, b + 4);
}

// A null pointer counts as an empty range, so next() returns false at once and partial() is false.
CodeReader::CodeReader(const std::uint8_t* data, std::size_t size)
    : data(data), size(data ? size : 0) {}

bool CodeReader::next(ActionCode& code) {
    // On fewer than four bytes pos stays where it is, so remaining() and partial() still count the
    // stray bytes.
    if (remaining() < 4) return false;
    code = readCodeBytes(data + pos);
    pos += 4;
    return true;
}
