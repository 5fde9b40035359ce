#include "net/peer_checks.h"

#include "rules/actions.h"

std::optional<CodeError> checkPeerSetupCode(ActionCode code) {
    return checkSetupCode(code);
}

std::optional<CodeError> checkPeerPlayCode(const Position& pos, std::uint8_t peerSide,
                                           ActionCode code) {
    // The rules check the code against the side to move; that side must also be the peer's,
    // or the peer would be playing our pieces.
    if (auto error = checkPlayCode(pos, code)) return error;
    if (pos.toMove != peerSide) return CodeError::NotLegal;
    return std::nullopt;
}
