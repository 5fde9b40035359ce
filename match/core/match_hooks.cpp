/*
 * Holds the shared silent hooks and turns the rules' promotion question into a piece kind, by
 * asking the hooks.
 */
#include "match/core/match_hooks.h"

#include "rules/families.h"

MatchHooks& silentHooks() {
    static MatchHooks hooks;
    return hooks;
}

int askKindAfterMove(MatchHooks& hooks, const Position& pos, Square from, Square to) {
    const PromotionQuestion question = promotionQuestion(pos, from, to);
    switch (question.type) {
    // Only an answer of 1 promotes; 2, -1 or any other answer returns 0 and keeps the piece.
    case PromotionQuestion::Shogi: return hooks.askNari() == 1 ? question.promoted : 0;
    case PromotionQuestion::ChessPawn:
        switch (hooks.askPromotion()) {
        case 1: return kinds::ChessKnight;
        case 2: return kinds::ChessBishop;
        case 3: return kinds::ChessRook;
        case 4: return kinds::ChessQueen;
        default: return 0;  // keep the pawn, or the window was closed
        }
    case PromotionQuestion::None: break;
    }
    return 0;
}
