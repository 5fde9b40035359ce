#include "net/peer_intake.h"

#include "match/core/peer_link.h"
#include "net/peer_checks.h"

PeerIntake::Outcome PeerIntake::take(PeerSink& match, ActionCode code) {
    std::optional<CodeError> error;
    if (!setupComplete)
        error = ++setupCodes > maxPeerSetupCodes ? CodeError::NotSetup : checkPeerSetupCode(code);
    else
        error = checkPeerPlayCode(match.position(), match.peerSide(), code);
    // The match's own structural check may still refuse it; then, too, nothing changed.
    if (error || match.takeFromPeer(code)) return Outcome::Refused;
    if (code == EndOfSetupCode) {
        setupComplete = true;
        return Outcome::EndOfSetup;
    }
    return Outcome::Taken;
}
