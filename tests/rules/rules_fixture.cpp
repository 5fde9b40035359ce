/*
 * Renders a match board as one string for equality checks: cells, both hands, then the turn,
 * running, winner, last cell and decidable values.
 */
#include "rules_fixture.h"

std::string boardState(const MatchBoard& board) {
    std::string s;
    // Each cell gives its kind code and f or s by side, plus u or d when a chess pawn or shogi
    // kind has its flag set; empty cells give a dot.
    for (int i = 0; i < 81; ++i) {
        const PieceByte p = board.pos.cells[static_cast<std::size_t>(i)];
        if (!p) {
            s += ". ";
            continue;
        }
        const int kind = piece_byte::kindCode(p);
        s += std::to_string(kind) + (piece_byte::side(p) ? "f" : "s");
        if (kind == kinds::ChessPawn) s += piece_byte::flag(p) ? "u" : "";
        if (isShogiKind(kind)) s += piece_byte::flag(p) ? "d" : "";
        s += ' ';
    }
    for (Side side : {FirstSide, SecondSide})
        for (int c : board.pos.hands[side]) s += std::to_string(c) + ",";
    // lastX and lastY are joined with no separator, so 3 and 4 give last34.
    s += " turn" + std::to_string(int(board.pos.toMove)) + " run" +
         std::to_string(int(board.pos.running)) + " win" + std::to_string(int(board.pos.winner)) +
         " last" + std::to_string(board.lastX) + std::to_string(board.lastY) + " dec" +
         std::to_string(int(board.pos.decidable));
    return s;
}
