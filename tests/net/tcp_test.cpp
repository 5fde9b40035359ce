#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "tests/net/loopback.h"

namespace {

using loopback::LoopbackTest;
using loopback::pumpUntil;
using platform::ConnectState;

using Tcp = LoopbackTest;

TEST_F(Tcp, BytesArriveInOrderAndAreTakenExactly) {
    auto pair = loopback::connectedPair();
    ASSERT_GT(pair.server, 0);
    ASSERT_GT(pair.client, 0);
    const std::uint8_t first[] = {1, 2, 3};
    const std::uint8_t second[] = {4, 5};
    ASSERT_TRUE(platform::sendBytes(pair.client, first, 3));
    ASSERT_TRUE(platform::sendBytes(pair.client, second, 2));
    ASSERT_TRUE(pumpUntil([&] { return platform::bytesWaiting(pair.server) == 5; }));

    std::uint8_t out[8] = {};
    EXPECT_FALSE(platform::receiveBytes(pair.server, out, 6));  // asks too much: takes nothing
    EXPECT_EQ(platform::bytesWaiting(pair.server), 5);
    ASSERT_TRUE(platform::receiveBytes(pair.server, out, 4));
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 4), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(platform::bytesWaiting(pair.server), 1);
    EXPECT_FALSE(platform::connectionLost(pair.server));
}

TEST_F(Tcp, PeerClosingIsLossButEarlierBytesCanStillBeTaken) {
    auto pair = loopback::connectedPair();
    const std::uint8_t bytes[] = {9, 8, 7, 6, 5};
    platform::sendBytes(pair.server, bytes, 5);
    platform::closeConnection(pair.server);
    ASSERT_TRUE(pumpUntil([&] { return platform::connectionLost(pair.client); }));
    EXPECT_EQ(platform::bytesWaiting(pair.client), 5);
    std::uint8_t out[5];
    EXPECT_TRUE(platform::receiveBytes(pair.client, out, 5));
    EXPECT_EQ(out[4], 5);
    // Sending on a lost connection reports failure and changes nothing.
    EXPECT_FALSE(platform::sendBytes(pair.client, bytes, 1));
}

TEST_F(Tcp, ConnectingWhereNobodyListensFails) {
    // Find a free port by listening on it, then stop.
    ASSERT_TRUE(platform::startListening(0));
    int port = platform::listeningPort();
    platform::stopListening();
    EXPECT_EQ(platform::listeningPort(), -1);
    platform::Connection c = platform::startConnect(loopback::localhost, port, 3000);
    EXPECT_GT(c, 0);
    EXPECT_TRUE(pumpUntil([&] { return platform::connectState(c) == ConnectState::Failed; }));
    EXPECT_EQ(platform::bytesWaiting(c), -1);
    platform::closeConnection(c);
    EXPECT_EQ(platform::connectState(c), ConnectState::Failed);  // unknown handle
}

TEST_F(Tcp, ListeningOnATakenPortFails) {
    int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(holder, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(holder, 1), 0);
    socklen_t len = sizeof addr;
    ::getsockname(holder, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = ntohs(addr.sin_port);

    EXPECT_FALSE(platform::startListening(port));
    EXPECT_FALSE(platform::isListening());
    ::close(holder);
    EXPECT_TRUE(platform::startListening(port));  // free again: reuse_address allows it at once
    platform::stopListening();
}

TEST_F(Tcp, StoppingTheListenerClosesConnectionsNobodyTook) {
    ASSERT_TRUE(platform::startListening(0));
    int port = platform::listeningPort();
    platform::Connection client = platform::startConnect(loopback::localhost, port, 3000);
    ASSERT_TRUE(
        pumpUntil([&] { return platform::connectState(client) == ConnectState::Connected; }));
    pumpUntil([] { return false; }, 50);  // let the accept complete
    platform::stopListening();
    EXPECT_TRUE(pumpUntil([&] { return platform::connectionLost(client); }));
    EXPECT_EQ(platform::takeAccepted(), -1);
}

// A waiting side wants one peer: however many connect at once, one is taken in (a handle and
// its buffers) and the others are left to the listen queue, turned away when listening stops.
TEST_F(Tcp, OneConnectionIsAcceptedAtATime) {
    ASSERT_TRUE(platform::startListening(0));
    int port = platform::listeningPort();
    std::vector<platform::Connection> clients;
    for (int i = 0; i < 3; ++i)
        clients.push_back(platform::startConnect(loopback::localhost, port, 3000));
    // The system completes every handshake from its listen queue.
    ASSERT_TRUE(pumpUntil([&] {
        return std::all_of(clients.begin(), clients.end(), [](platform::Connection c) {
            return platform::connectState(c) == ConnectState::Connected;
        });
    }));
    pumpUntil([] { return false; }, 100);  // time for accepts to complete
    EXPECT_EQ(platform::connectionCount(), clients.size() + 1);

    platform::Connection taken = platform::takeAccepted();
    ASSERT_GT(taken, 0);
    platform::stopListening();
    pumpUntil([] { return false; }, 100);
    EXPECT_EQ(platform::connectionCount(), clients.size() + 1);
    EXPECT_EQ(platform::takeAccepted(), -1);

    // The one taken talks to exactly one client; the others are cut off.
    const std::uint8_t byte = 42;
    ASSERT_TRUE(platform::sendBytes(taken, &byte, 1));
    auto count = [&](auto pred) { return std::count_if(clients.begin(), clients.end(), pred); };
    EXPECT_TRUE(pumpUntil([&] {
        return count([](platform::Connection c) { return platform::connectionLost(c); }) == 2 &&
               count([](platform::Connection c) { return platform::bytesWaiting(c) == 1; }) == 1;
    }));
}

TEST_F(Tcp, UnknownHandlesAreHarmless) {
    std::uint8_t b = 0;
    EXPECT_EQ(platform::bytesWaiting(12345), -1);
    EXPECT_FALSE(platform::receiveBytes(12345, &b, 1));
    EXPECT_FALSE(platform::sendBytes(-1, &b, 1));
    EXPECT_TRUE(platform::connectionLost(-1));
    platform::closeConnection(-1);
    EXPECT_EQ(platform::takeAccepted(), -1);
}

}  // namespace

namespace {

// A listener whose accept queue is full drops new connection requests, so a connect to it
// never completes: the attempt must end by its own timeout.
TEST_F(Tcp, ConnectAttemptEndsByItsTimeout) {
    int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(holder, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(holder, 0), 0);
    socklen_t len = sizeof addr;
    ::getsockname(holder, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = ntohs(addr.sin_port);
    // Fill the queue with connections nobody accepts.
    std::vector<platform::Connection> fillers;
    for (int i = 0; i < 4; ++i)
        fillers.push_back(platform::startConnect(loopback::localhost, port, 5000));
    pumpUntil([] { return false; }, 100);

    auto start = std::chrono::steady_clock::now();
    platform::Connection c = platform::startConnect(loopback::localhost, port, 300);
    EXPECT_TRUE(pumpUntil([&] { return platform::connectState(c) == ConnectState::Failed; }, 3000));
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(250));
    ::close(holder);
}

}  // namespace
