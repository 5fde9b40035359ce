#include "net/board_snapshot.h"

#include "match/core/match_board.h"

std::string boardSnapshot(const MatchBoard& board) {
    std::string text;
    text.reserve(81 * 5 + 2 * 16 * 3 + 8);
    for (int i = 0; i < 81; ++i) {
        const Piece* piece = board.cells[static_cast<std::size_t>(i)].get();
        if (!piece) {
            text += '.';
            continue;
        }
        text += std::to_string(piece->kind());
        text += piece->side ? '+' : '-';
    }
    text += '|';
    for (const HandPanel* hand : {&board.handFirst, &board.handSecond}) {
        for (int count : hand->counts) {
            text += std::to_string(count);
            text += ',';
        }
        text += '|';
    }
    text += 't';
    text += std::to_string(board.turn);
    text += 'r';
    text += std::to_string(board.running);
    return text;
}
