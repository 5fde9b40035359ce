#pragma once
// Running the network until something has happened, for programs that talk to themselves over
// 127.0.0.1: the tests and the soak tool. The game itself never waits like this; it polls once
// per frame.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/tcp.h"

namespace loopback {

constexpr std::array<std::uint8_t, 4> localhost = {127, 0, 0, 1};

// Runs the network until `done` holds or `ms` milliseconds have passed; returns done(). Sleeps
// on the network between checks, so a wait never spins a core.
inline bool pumpUntil(const std::function<bool()>& done, int ms = 3000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        platform::waitNetwork(2);
    }
    return true;
}

// Waits until a connection attempt is no longer pending; true when it stands.
inline bool waitConnected(platform::Connection connection, int ms) {
    pumpUntil([&] { return platform::connectState(connection) != platform::ConnectState::Pending; },
              ms);
    return platform::connectState(connection) == platform::ConnectState::Connected;
}

// Waits for a connection on the listening port; -1 when none came in `ms` milliseconds.
inline platform::Connection waitAccepted(int ms) {
    platform::Connection connection = -1;
    pumpUntil([&] { return (connection = platform::takeAccepted()) >= 0; }, ms);
    return connection;
}

// Two ends of one loopback connection: `server` accepted, `client` connected.
struct Pair {
    platform::Connection server = -1;
    platform::Connection client = -1;
};

// Listens on a free port, connects to it, accepts, and stops listening again. Both ends are -1
// when any step failed within `ms` milliseconds.
inline Pair connectPair(int ms = 3000) {
    Pair pair;
    if (!platform::startListening(0)) return pair;
    int port = platform::listeningPort();
    platform::Connection client = platform::startConnect(localhost, port, ms);
    platform::Connection server = -1;
    bool ok = pumpUntil(
        [&] {
            if (server < 0) server = platform::takeAccepted();
            return server >= 0 &&
                   platform::connectState(client) == platform::ConnectState::Connected;
        },
        ms);
    platform::stopListening();
    if (!ok) {
        platform::closeConnection(client);
        platform::closeConnection(server);
        return pair;
    }
    pair.server = server;
    pair.client = client;
    return pair;
}

}  // namespace loopback
