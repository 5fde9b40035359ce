#include "rules_fixture.h"

#include "pieces/piece_chess.h"
#include "pieces/piece_shogi.h"

std::string boardState(const MatchBoard& board)
{
    std::string s;
    for (int i = 0; i < 81; ++i) {
        const Piece* p = board.cells[i].get();
        if (!p) {
            s += ". ";
            continue;
        }
        s += std::to_string(p->kind()) + (p->side ? "f" : "s");
        if (auto* c = dynamic_cast<const Piece_Chess*>(p)) s += c->unmoved ? "u" : "";
        if (auto* g = dynamic_cast<const Piece_Shogi*>(p)) s += g->declinedInZone ? "d" : "";
        s += ' ';
    }
    for (int side : {1, 0})
        for (int c : board.handOf(static_cast<std::uint8_t>(side)).counts) s += std::to_string(c) + ",";
    s += " turn" + std::to_string(board.turn) + " run" + std::to_string(board.running) + " win" +
         std::to_string(board.winner) + " last" + std::to_string(board.lastX) + std::to_string(board.lastY) +
         " nk" + std::to_string(board.firstHasNoKing) + std::to_string(board.secondHasNoKing);
    return s;
}
