#pragma once
// Helpers for tests that talk to themselves over 127.0.0.1: a listener on a free port, a
// connected pair of handles, and a bounded pump that runs the network until a condition holds.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/tcp.h"

namespace loopback {

constexpr std::array<std::uint8_t, 4> localhost = {127, 0, 0, 1};

// Runs the network until `done` holds or `ms` milliseconds have passed; returns done().
inline bool pumpUntil(const std::function<bool()>& done, int ms = 3000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        platform::waitNetwork(5);
    }
    return true;
}

// Two ends of one loopback connection: `server` accepted, `client` connected.
struct Pair {
    platform::Connection server = -1;
    platform::Connection client = -1;
};

inline Pair connectPair() {
    Pair pair;
    EXPECT_TRUE(platform::startListening(0));
    int port = platform::listeningPort();
    pair.client = platform::startConnect(localhost, port, 3000);
    EXPECT_TRUE(pumpUntil([&] {
        if (pair.server < 0) pair.server = platform::takeAccepted();
        return pair.server >= 0 &&
               platform::connectState(pair.client) == platform::ConnectState::Connected;
    }));
    platform::stopListening();
    return pair;
}

// Closes every connection after each test, so no test sees another's handles.
class LoopbackTest : public ::testing::Test {
protected:
    void TearDown() override { platform::closeAllConnections(); }
};

}  // namespace loopback
