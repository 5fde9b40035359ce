// The XMPP client without a server: a port nobody listens on and a server that never answers.
// poll() must return at once every time while the worker finds out, and the failure must be a
// value with its reason.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/xmpp/xmpp_client.h"

namespace {

using platform::XmppClient;
using platform::XmppEvent;
using platform::XmppFailure;
using platform::XmppSettings;
using platform::XmppState;

// A TCP socket on a free loopback port; listening or merely bound (then nothing answers).
class LoopbackSocket {
public:
    explicit LoopbackSocket(bool listening) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), size), 0);
        EXPECT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size), 0);
        port = ntohs(a.sin_port);
        if (listening) {
            EXPECT_EQ(listen(fd, 4), 0);
        }
    }
    ~LoopbackSocket() { close(fd); }
    int fd;
    std::uint16_t port;
};

XmppSettings settingsFor(std::uint16_t port, int timeoutMs) {
    XmppSettings s;
    s.host = "127.0.0.1";
    s.port = port;
    s.domain = "kolvaro.localhost";
    s.payloadNamespace = "urn:kolvaro:play:1";
    s.signInTimeoutMs = timeoutMs;
    return s;
}

struct Outcome {
    int polls = 0;
    int pollsWhileConnecting = 0;
    std::vector<XmppEvent> events;
};

// Polls like a frame loop (about 100 frames a second) until the client leaves Connecting,
// at most 1000 frames.
Outcome pollUntilSettled(XmppClient& client) {
    Outcome out;
    while (out.polls < 1000) {
        ++out.polls;
        for (XmppEvent& e : client.poll()) out.events.push_back(std::move(e));
        if (client.state() != XmppState::Connecting) break;
        ++out.pollsWhileConnecting;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return out;
}

TEST(XmppClient, FailureToReachTheServerIsAValueAndPollNeverWaits) {
    const struct {
        const char* name;
        bool listening;  // a socket that accepts and then says nothing
        int timeoutMs;
        XmppFailure failure;
        int minPollsWhileConnecting;  // the frame loop kept running while the worker waited
    } cases[] = {
        {"nobody listens on the port", false, 15000, XmppFailure::CannotConnect, 0},
        {"the server accepts and never answers", true, 300, XmppFailure::NoAnswer, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackSocket socket(c.listening);
        XmppClient client(settingsFor(socket.port, c.timeoutMs));
        EXPECT_EQ(client.state(), XmppState::Idle);
        client.signInAsGuest();
        EXPECT_TRUE(client.poll().empty() || client.state() != XmppState::Online);
        Outcome out = pollUntilSettled(client);
        ASSERT_EQ(client.state(), XmppState::Failed) << "still connecting after 1000 polls";
        EXPECT_EQ(client.failure(), c.failure) << client.failureDetail();
        EXPECT_FALSE(client.failureDetail().empty());
        EXPECT_GE(out.pollsWhileConnecting, c.minPollsWhileConnecting);
        ASSERT_EQ(out.events.size(), 1u);
        EXPECT_EQ(out.events[0].kind, XmppEvent::Kind::Failed);
        // Nothing more comes after the failure.
        EXPECT_TRUE(client.poll().empty());
    }
}

TEST(XmppClient, RequestsBeforeSigningInAreRefusedNotQueuedForever) {
    LoopbackSocket socket(false);
    XmppClient client(settingsFor(socket.port, 1000));
    client.join("lobby@rooms.kolvaro.localhost", "alice");
    std::vector<XmppEvent> events;
    for (int i = 0; i < 200 && events.empty(); ++i) {
        events = client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, XmppEvent::Kind::JoinRefused);
    EXPECT_EQ(events[0].room, "lobby@rooms.kolvaro.localhost");
    EXPECT_EQ(client.state(), XmppState::Idle);
}

}  // namespace
