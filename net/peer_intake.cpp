#include "net/peer_intake.h"

#include "match/core/action_channel.h"
#include "net/peer_checks.h"

PeerIntake::Outcome PeerIntake::take(ActionChannel& channel, std::uint8_t peerSide,
                                     ActionCode code) {
    std::optional<CodeError> error;
    if (!setupComplete)
        error = ++setupCodes > maxSetupCodes ? CodeError::NotSetup : checkPeerSetupCode(code);
    else
        error = checkPeerPlayCode(channel.position(), peerSide, code);
    // The channel's own structural check may still refuse it; then, too, nothing changed.
    if (error || channel.recordAndApply(code)) return Outcome::Refused;
    if (code == EndOfSetupCode) {
        setupComplete = true;
        return Outcome::EndOfSetup;
    }
    return Outcome::Taken;
}
