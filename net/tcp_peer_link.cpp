#include "net/tcp_peer_link.h"

#include <cstdint>

#include "net/net_trace.h"
#include "platform/language.h"

const char* const noticeConnectionLost = N_("通信が切断されました");
const char* const noticeInvalidData = N_("不正なデータを受信したため切断しました");

TcpPeerLink::TcpPeerLink(platform::Connection connection, bool receivesSetup, Notice notice,
                         SetupLimits limits, Clock clock)
    : conn(connection),
      notice(std::move(notice)),
      limits(limits),
      clock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      intake(receivesSetup),
      started(this->clock()),
      lastHeard(started) {}

TcpPeerLink::~TcpPeerLink() {
    if (ended == Ended::No) platform::closeConnection(conn);
    for (ActionCode code : sentUntraced) netTraceLine("sent " + std::to_string(code.value()));
}

void TcpPeerLink::traceBoard(const PeerSink& match) {
    if (!netTraceOn()) return;
    const Position& pos = match.position();
    if (!tracedStart) {
        tracedStart = true;
        // The connection stands in the peer's slot; only the PC whose player moves second (the
        // peer plays first) sees the board turned round.
        const bool peerFirst = match.peerSide() == FirstSide;
        const int handle = static_cast<int>(conn);
        netTraceLine("start first=" + std::to_string(peerFirst ? handle : -1) +
                     " second=" + std::to_string(peerFirst ? -1 : handle) +
                     " flipped=" + std::to_string(peerFirst ? 1 : 0));
    }
    for (std::size_t i = 0; i < sentUntraced.size(); ++i) {
        std::string line = "sent " + std::to_string(sentUntraced[i].value());
        if (i + 1 == sentUntraced.size()) line += " " + netTraceHash(pos);
        netTraceLine(line);
    }
    sentUntraced.clear();
    if (!pos.running && !tracedDecided) {
        tracedDecided = true;
        netTraceLine("decided " + std::to_string(int(pos.winner)));
    }
}

void TcpPeerLink::send(ActionCode code) {
    if (ended != Ended::No) return;
    // Only the side to move sends, and the peer cannot move before it has our code: anything
    // already waiting now was sent out of turn. It is refused at the next poll.
    if (intake.setupDone() && platform::bytesWaiting(conn) > 0) outOfTurn = true;
    std::uint8_t bytes[4];
    writeCodeBytes(code, bytes);
    platform::sendBytes(conn, bytes, 4);
    if (netTraceOn()) sentUntraced.push_back(code);
    if (code == EndOfSetupCode) intake.setupSent();
}

int TcpPeerLink::poll(PeerSink& match) {
    if (ended != Ended::No) return 0;
    traceBoard(match);
    if (outOfTurn) {
        cutOff(match, Ended::Invalid);
        return 0;
    }
    // Loss first, bytes second: bytes that came in just before the end of the stream are then
    // counted, and a code sent right before the peer closed is still taken.
    bool lost = platform::connectionLost(conn);
    long waiting = platform::bytesWaiting(conn);
    auto now = clock();
    if (waiting != lastWaiting) {
        lastWaiting = waiting;
        lastHeard = now;
    }
    if (waiting >= 4) {
        std::uint8_t bytes[4];
        platform::receiveBytes(conn, bytes, 4);
        lastWaiting = platform::bytesWaiting(conn);
        ActionCode code = readCodeBytes(bytes);
        // Written before the code is applied: a notice the code brings (a victory) holds the
        // game, and the took line with it, until the player answers it.
        if (netTraceOn()) netTraceLine("came " + std::to_string(code.value()));
        PeerIntake::Outcome outcome = intake.take(match, code);
        if (outcome == PeerIntake::Outcome::Refused) {
            cutOff(match, Ended::Invalid);
            return 0;
        }
        if (netTraceOn()) {
            netTraceLine("took " + std::to_string(code.value()) + " " +
                         netTraceHash(match.position()));
            traceBoard(match);
        }
        return outcome == PeerIntake::Outcome::EndOfSetup ? 1 : 0;
    }
    // Fewer than four bytes: a code still on its way is left for a later poll, unless nothing
    // more can come.
    if (waiting < 0 || lost) {
        cutOff(match, Ended::Lost);
        return 0;
    }
    // Only checked while no whole code is waiting: codes the peer has already delivered are
    // taken however slowly this PC polls.
    if (!intake.setupDone() && (now - lastHeard > limits.silence || now - started > limits.whole)) {
        cutOff(match, Ended::Silent);
        return 0;
    }
    return 0;
}

void TcpPeerLink::close(PeerSink& match) {
    traceBoard(match);
    if (ended == Ended::No) {
        netTraceLine("ended closed");
        platform::closeConnection(conn);
        ended = Ended::Closed;
    }
}

void TcpPeerLink::cutOff(PeerSink& match, Ended why) {
    static const char* const names[] = {"", "closed", "lost", "silent", "invalid"};
    traceBoard(match);
    netTraceLine(std::string("ended ") + names[static_cast<int>(why)]);
    platform::closeConnection(conn);
    ended = why;
    const std::string text = tr(why == Ended::Invalid ? noticeInvalidData : noticeConnectionLost);
    if (notice) notice(text);
    match.peerEnded(text);
}
