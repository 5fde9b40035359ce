#include "rules/action_code.h"

CodeFields decodeCode(ActionCode code) {
    CodeFields f;
    if (code < 0) {
        f.type = -1;
        return f;
    }
    f.type = (code / 10000000) % 10;
    f.kind = (code / 10000) % 1000;
    f.d3 = (code / 1000) % 10;
    f.d2 = (code / 100) % 10;
    f.d1 = (code / 10) % 10;
    f.d0 = code % 10;
    f.side = ((code / 100) % 100) == 0 ? 1 : 0;
    return f;
}

ActionCode encodeCode(int type, int kind, int d3, int d2, int d1, int d0) {
    return d0 + 10 * d1 + 100 * d2 + 1000 * d3 + 10000 * kind + 10000000 * type;
}

ActionCode moveCode(int newKind, int fromX, int fromY, int toX, int toY) {
    return encodeCode(Move, newKind, fromX, fromY, toX, toY);
}

ActionCode dropCode(int kind, int x, int y) {
    return encodeCode(Drop, kind, 0, 0, x, y);
}

ActionCode placeCode(int kind, std::uint8_t side, int x, int y) {
    return encodeCode(Place, kind, 0, side ? 0 : 1, x, y);
}

ActionCode setHandCountCode(int entry, int count, std::uint8_t side) {
    count = count < 0 ? 0 : count > 99 ? 99 : count;
    return encodeCode(SetHandCount, entry, 0, side ? 0 : 1, count / 10, count % 10);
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
    auto u = static_cast<std::uint32_t>(code);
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

CodeReader::CodeReader(const std::uint8_t* data, std::size_t size)
    : data(data), size(data ? size : 0) {}

bool CodeReader::next(ActionCode& code) {
    if (remaining() < 4) return false;
    code = readCodeBytes(data + pos);
    pos += 4;
    return true;
}
