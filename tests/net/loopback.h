#pragma once
// Tests that talk to themselves over 127.0.0.1: the shared loopback helpers, a pair that must
// connect, and a fixture that closes every connection after each test.

#include <gtest/gtest.h>

#include "net/loopback_pump.h"
#include "platform/tcp.h"

namespace loopback {

// A connected pair; the test fails when it cannot be made.
inline Pair connectedPair() {
    Pair pair = connectPair();
    EXPECT_GT(pair.server, 0);
    EXPECT_GT(pair.client, 0);
    return pair;
}

// Closes every connection after each test, so no test sees another's handles.
class LoopbackTest : public ::testing::Test {
protected:
    void TearDown() override { platform::closeAllConnections(); }
};

}  // namespace loopback
