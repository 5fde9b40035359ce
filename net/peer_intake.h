#pragma once
// What this PC does with each code the peer sends: the checks of what a peer may send at that
// point of the match, then the match's record and apply. No sockets: the TCP link hands it
// each code once all four bytes have arrived (readCodeBytes), and the fuzz target does the same
// with bytes from memory.

#include <cstdint>

#include "rules/action_code.h"

class PeerSink;

class PeerIntake {
public:
    enum class Outcome {
        Taken,       // checked, recorded and applied
        EndOfSetup,  // the end marker of the setup, taken
        Refused,     // not what the peer may send now; nothing changed
    };

    // `receivesSetup`: the peer sends the setup first; otherwise it may only play.
    explicit PeerIntake(bool receivesSetup) : setupComplete(!receivesSetup) {}

    // One code from the peer, who plays the match's peer side.
    [[nodiscard]] Outcome take(PeerSink& match, ActionCode code);

    // Our own setup has gone out in full: from now on the peer may only play.
    void setupSent() { setupComplete = true; }
    bool setupDone() const { return setupComplete; }

private:
    bool setupComplete;
    int setupCodes = 0;
};
