#pragma once
// TcpPeerLink: the match's connection to the other PC. Sends our codes as 4 little-endian
// bytes; takes the peer's codes one at a time, only when all four bytes have arrived, and only
// after they pass the peer checks. A peer that breaks the protocol, goes silent during the
// setup or drops the connection is cut off with a notice; the board is never touched by a
// refused code and the match goes on at this PC with both sides local.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "match/core/action_channel.h"
#include "platform/tcp.h"

// The notices a lost or refused peer produces.
extern const char* const noticeConnectionLost;  // "通信が切断されました"
extern const char* const noticeInvalidData;     // "不正なデータを受信したため切断しました"

class TcpPeerLink : public PeerLink {
public:
    using Notice = std::function<void(const std::string&)>;
    // Why the link ended, if it has.
    enum class Ended { No, Closed, Lost, Silent, Invalid };

    // `receivesSetup`: this PC has no formation file and takes the setup from the peer; the
    // peer must then not stay silent for longer than `setupSilence` before the end marker.
    // `notice` shows a notice (the modal one by default).
    TcpPeerLink(platform::Connection connection, bool receivesSetup, Notice notice = {},
                std::chrono::milliseconds setupSilence = std::chrono::seconds(15));
    ~TcpPeerLink() override;  // closes the connection if still open

    void send(ActionCode code) override;
    int poll(ActionChannel& channel) override;
    void close(ActionChannel& channel) override;

    bool isOpen() const { return ended == Ended::No; }
    Ended endedBy() const { return ended; }
    // The setup has been received (or sent) in full.
    bool setupDone() const { return setupComplete; }
    platform::Connection connection() const { return conn; }

private:
    void cutOff(ActionChannel& channel, Ended why);
    // Test trace (net_trace.h): codes sent since the last poll, and what the board showed.
    void traceBoard(ActionChannel& channel);

    platform::Connection conn;
    Notice notice;
    std::chrono::milliseconds setupSilence;
    bool setupComplete;
    int setupCodes = 0;
    bool outOfTurn = false;  // the peer sent bytes before it could have had its turn
    Ended ended = Ended::No;
    long lastWaiting = 0;
    std::chrono::steady_clock::time_point lastHeard;
    std::vector<ActionCode> sentUntraced;
    bool tracedStart = false;
    bool tracedDecided = false;
};
