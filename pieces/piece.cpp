/*
 * Base behaviour of pieces, the factory and a step helper for move rules. createPiece maps a kind
 * code to one of four game classes and binds board and side. The base methods give the defaults
 * for pieces that never move or promote. markStep writes into the board's targetMarks.
 */
#include "pieces/piece.h"

#include <cassert>

#include "match/core/match_board.h"
#include "pieces/piece_chess.h"
#include "pieces/piece_go.h"
#include "pieces/piece_reversi.h"
#include "pieces/piece_shogi.h"

void Piece::markDropTargets()
{
    assert(board);
    // Overwrites all 81 marks, occupied cells with 0.
    for (int i = 0; i < 81; ++i) board->targetMarks[i] = board->cells[i] ? 0 : 1;
}

void Piece::markMoveTargets(int, int) {}

int Piece::kindAfterMove(int, int) { return 0; }

std::vector<int> Piece::promotionChoices(int, int) const { return {0}; }

std::unique_ptr<Piece> createPiece(int kind, std::uint8_t side, MatchBoard* board)
{
    std::unique_ptr<Piece> piece;
    if (kind == kinds::Stone) {
        piece = std::make_unique<Piece_Go>();
    } else if (kind == kinds::Disc) {
        piece = std::make_unique<Piece_Reversi>();
    } else if (kind >= kinds::ChessPawn && kind <= kinds::ChessKing) {
        piece = std::make_unique<Piece_Chess>(kind - 300);
    } else if (isKnownKind(kind)) {
        piece = std::make_unique<Piece_Shogi>(kind - 400);
    } else {
        return nullptr;
    }
    piece->board = board;
    piece->side = side;
    return piece;
}

bool markStep(const Piece& piece, int x, int y, int dx, int dy)
{
    assert(piece.board);
    MatchBoard& board = *piece.board;
    // Side 0 mirrors the step: dy -1 from (4, 6) reaches (4, 5) for side 1 and (4, 7) for side 0.
    int tx = piece.side ? x + dx : x - dx;
    int ty = piece.side ? y + dy : y - dy;
    if (!onBoard(tx, ty)) return false;
    const Piece* there = board.at(tx, ty);
    if (there) {
        // A piece of its own side blocks without a mark.
        if (there->side != piece.side) board.targetMarks[cellIndex(tx, ty)] = 1;
        return false;
    }
    board.targetMarks[cellIndex(tx, ty)] = 1;
    return true;
}
