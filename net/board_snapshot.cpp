/*
 * Writes a position as text. For each of the 81 cells it gives '.' for an empty cell, or the
 * piece's kind code followed by '+' or '-' for its side. Then come both hands' counts, each
 * followed by a comma, with a '|' closing each hand. It ends with 't' and the side to move, then
 * 'r' and whether the match is running.
 */
#include "net/board_snapshot.h"

std::string boardSnapshot(const Position& pos) {
    std::string text;
    // An upper estimate of the length, so the text rarely has to grow while it is built.
    text.reserve(81 * 5 + 2 * 16 * 3 + 8);
    for (int i = 0; i < 81; ++i) {
        const PieceByte piece = pos.at(static_cast<Square>(i));
        if (!piece) {
            text += '.';
            continue;
        }
        text += std::to_string(piece_byte::kindCode(piece));
        text += piece_byte::side(piece) ? '+' : '-';
    }
    text += '|';
    for (Side side : {FirstSide, SecondSide}) {
        for (int count : pos.hands[side]) {
            text += std::to_string(count);
            text += ',';
        }
        text += '|';
    }
    text += 't';
    text += std::to_string(int(pos.toMove));
    text += 'r';
    text += std::to_string(int(pos.running));
    return text;
}
