#include "net/peer_checks.h"

#include "match/core/legal_actions.h"
#include "match/core/match_board.h"
#include "pieces/piece_kind.h"

std::optional<CodeError> checkPeerSetupCode(ActionCode code) {
    if (code == EndOfSetupCode) return std::nullopt;
    if (code < 0) return CodeError::Negative;
    CodeFields f = decodeCode(code);
    switch (f.type) {
    case Place:
        // Digits 2 and 3 are the side flag; the cell is (d1, d0).
        if (f.d1 > 8 || f.d0 > 8) return CodeError::CellOutOfRange;
        if (!isKnownKind(f.kind)) return CodeError::UnknownKind;
        return std::nullopt;
    case SetHandCount:
        if (f.kind < 0 || f.kind >= handEntryCount) return CodeError::UnknownEntry;
        return std::nullopt;  // the count 10*d1 + d0 is 0..99 by construction
    default:
        return CodeError::NotSetup;
    }
}

std::optional<CodeError> checkPeerPlayCode(MatchBoard& board, std::uint8_t peerSide,
                                           ActionCode code) {
    if (code < 0) return CodeError::Negative;
    CodeFields f = decodeCode(code);
    if (f.type != Move && f.type != Drop) return CodeError::NotPlay;
    if (!board.running) return CodeError::MatchDecided;
    if (board.turn != peerSide) return CodeError::NotLegal;
    if (!isLegalAction(board, code)) return CodeError::NotLegal;
    return std::nullopt;
}
