#include "net/peer_checks.h"

#include "match/core/legal_actions.h"
#include "match/core/match_board.h"

std::optional<CodeError> checkPeerSetupCode(ActionCode code) { return checkSetupCode(code); }

std::optional<CodeError> checkPeerPlayCode(MatchBoard& board, std::uint8_t peerSide,
                                           ActionCode code) {
    // The rules check the code against the side to move; that side must also be the peer's,
    // or the peer would be playing our pieces.
    if (auto error = checkPlayCode(board, code)) return error;
    if (board.turn != peerSide) return CodeError::NotLegal;
    return std::nullopt;
}
