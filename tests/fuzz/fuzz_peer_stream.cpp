// The peer's byte stream through the peer link's intake (the checks, then record and apply), as
// the TCP link feeds it whole codes, without sockets: first the setup (taken from the peer, or
// our own sent to it), then play, with our own moves on our turns. A code the intake refuses
// must change nothing (the link then cuts the peer off, so the run ends there); a code it takes
// must be one the peer could send at that point, and the board never holds anything out of
// bounds.
//
// Input: one header byte (bit 0: the peer sends the setup; bit 1: the peer plays the first
// side), then records of five bytes, an op and four code bytes as on the wire. During the
// setup, op 0xFF is the end marker, an odd op a well-formed Place or SetHandCount built from the
// bytes, any other op the bytes as they are. During play, on the peer's turn an odd op is one
// of the peer's legal actions picked by the bytes, any other op the bytes as they are; on our
// turn an op with bits 1 to 3 set is the peer sending out of turn (with bit 0, one of our own
// legal actions), any other op picks our move among our legal actions.

#include <cstdint>
#include <vector>

#include "net/peer_intake.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace fuzz;

constexpr int boardKinds[] = {100, 200, 302, 303, 304, 305, 306, 307, 400, 401, 402,
                              403, 404, 405, 406, 407, 408, 409, 410, 411, 413, 414};

// A Place or SetHandCount with valid fields, from four bytes.
ActionCode setupCodeFrom(std::uint32_t v, bool place) {
    if (place) {
        int kind = boardKinds[v % std::size(boardKinds)];
        return placeCode(kind, static_cast<std::uint8_t>((v >> 8) & 1), int((v >> 9) % 9),
                         int((v >> 13) % 9));
    }
    return setHandCountCode(int((v >> 8) % 16), int((v >> 12) % 100),
                            static_cast<std::uint8_t>((v >> 20) & 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool peerSendsSetup = data[0] & 1;
    const std::uint8_t peerSide = (data[0] >> 1) & 1;
    Session s;
    PeerIntake intake(peerSendsSetup);
    SessionPeer peer(s, peerSide ? FirstSide : SecondSide);
    bool setup = true;  // until the end marker, whichever side sends the formation
    int steps = 0;
    InvariantWatch invariants(s);

    for (size_t pos = 1; pos + 5 <= size && steps < 200; pos += 5, ++steps) {
        const std::uint8_t op = data[pos];
        std::uint8_t bytes[4] = {data[pos + 1], data[pos + 2], data[pos + 3], data[pos + 4]};
        const ActionCode raw = readCodeBytes(bytes);
        const std::uint32_t v = static_cast<std::uint32_t>(raw.value());
        Snapshot before = snapshot(s);

        if (setup) {
            ActionCode code = op == 0xFF ? EndOfSetupCode
                              : (op & 1) ? setupCodeFrom(v, op & 2)
                                         : raw;
            if (peerSendsSetup) {
                writeCodeBytes(code, bytes);  // the code as it comes over the wire
                PeerIntake::Outcome outcome = intake.take(peer, readCodeBytes(bytes));
                if (outcome == PeerIntake::Outcome::Refused) {
                    check(snapshot(s) == before);
                    return 0;
                }
                check(!checkSetupCode(code));
                check((outcome == PeerIntake::Outcome::EndOfSetup) == (code == EndOfSetupCode));
            } else {
                // Our own formation, as a match reads it from the file: invalid records skipped.
                if (checkSetupCode(code)) continue;
                check(!s.channel.recordAndApply(code));
                if (code == EndOfSetupCode) intake.setupSent();
            }
            check(s.channel.lastRecorded() == code);
            if (code == EndOfSetupCode) {
                check(intake.setupDone());
                setup = false;
            }
            invariants.step();
            continue;
        }

        if (s.pos.toMove != peerSide && s.pos.running) {
            const ActionList& ours = legalList(s.pos);
            if (ours.empty()) return 0;
            ActionCode pick = ours[v % ours.size()];
            if ((op & 0x0E) == 0x0E) {
                // The peer plays out of turn, even a move our side could make: refused.
                writeCodeBytes((op & 1) ? pick : raw, bytes);
                check(intake.take(peer, readCodeBytes(bytes)) == PeerIntake::Outcome::Refused);
                check(snapshot(s) == before);
                return 0;
            }
            // Our move, made here and sent to the peer.
            check(!s.channel.recordAndApply(pick));
            check(s.channel.lastRecorded() == pick);
            invariants.step();
            continue;
        }

        ActionCode code = raw;
        if (op & 1) {
            const ActionList& theirs = legalList(s.pos);
            check(snapshot(s) == before);
            if (!theirs.empty()) code = theirs[v % theirs.size()];
        }
        writeCodeBytes(code, bytes);
        PeerIntake::Outcome outcome = intake.take(peer, readCodeBytes(bytes));
        if (outcome == PeerIntake::Outcome::Refused) {
            check(snapshot(s) == before);
            return 0;
        }
        // Taken: a Move or Drop of the peer's side while the match ran, now recorded.
        check(outcome == PeerIntake::Outcome::Taken);
        check(before.pos.running && before.pos.toMove == peerSide);
        check(code.isPlay());
        check(s.channel.lastRecorded() == code);
        check(s.channel.historyNext() == (before.historyNext + 1) % 512);
        invariants.step();
    }
    return 0;
}
