#pragma once
// TcpPeerLink: the match's connection to the other PC. Sends our codes as 4 little-endian
// bytes; takes the peer's codes one at a time, only when all four bytes have arrived, and only
// after they pass the peer checks. A peer that breaks the protocol, goes silent during the
// setup (or takes too long over it) or drops the connection is cut off: the link tells the match
// it ended, with the notice to show; the board is never touched by a refused code and the match
// goes on at this PC with both sides local.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "match/core/peer_link.h"
#include "net/peer_intake.h"
#include "platform/tcp.h"

// The notices a lost or refused peer produces.
extern const char* const noticeConnectionLost;  // "通信が切断されました"
extern const char* const noticeInvalidData;  // "不正なデータを受信したため切断しました"

// How long a peer may take over the setup it sends us. Both limits end the link as silence
// does: a peer that sends a byte now and then must still finish within `whole`.
struct PeerSetupLimits {
    std::chrono::milliseconds silence{std::chrono::seconds(15)};  // with no byte coming
    std::chrono::milliseconds whole{std::chrono::seconds(60)};    // from the link's start
};

class TcpPeerLink : public PeerLink {
public:
    using Notice = std::function<void(const std::string&)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Why the link ended, if it has.
    enum class Ended { No, Closed, Lost, Silent, Invalid };

    using SetupLimits = PeerSetupLimits;

    // `receivesSetup`: this PC has no formation file and takes the setup from the peer, within
    // `limits`. `notice`, when given, also hears the notice of the link's end (the match is told
    // it in any case); `clock` tells the time (the steady clock by default).
    TcpPeerLink(platform::Connection connection, bool receivesSetup, Notice notice = {},
                SetupLimits limits = {}, Clock clock = {});
    ~TcpPeerLink() override;  // closes the connection if still open

    void send(ActionCode code) override;
    int poll(PeerSink& match) override;
    void close(PeerSink& match) override;

    bool isOpen() const { return ended == Ended::No; }
    Ended endedBy() const { return ended; }
    // The setup has been received (or sent) in full.
    bool setupDone() const { return intake.setupDone(); }
    platform::Connection connection() const { return conn; }

private:
    void cutOff(PeerSink& match, Ended why);
    // Test trace (net_trace.h): codes sent since the last poll, and what the board showed.
    void traceBoard(const PeerSink& match);

    platform::Connection conn;
    Notice notice;
    SetupLimits limits;
    Clock clock;
    PeerIntake intake;       // the checks and the apply of each code taken
    bool outOfTurn = false;  // the peer sent bytes before it could have had its turn
    Ended ended = Ended::No;
    long lastWaiting = 0;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point lastHeard;
    std::vector<ActionCode> sentUntraced;
    bool tracedStart = false;
    bool tracedDecided = false;
};
