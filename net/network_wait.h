#pragma once
// A bounded wait for bytes from the peer that keeps the window alive: each frame the caller's
// picture is drawn and presented, window messages are handled, and the wait ends by itself
// when the peer stays silent for too long or the connection is lost.

#include <chrono>
#include <cstddef>
#include <functional>

#include "platform/tcp.h"

enum class WaitEnd {
    Arrived,       // at least `count` bytes are waiting
    Lost,          // the connection ended before they came
    Silent,        // nothing came within the silence limit
    WindowClosed,  // the player closed the window
};

WaitEnd waitForBytes(platform::Connection connection, std::size_t count,
                     std::chrono::milliseconds silence, const std::function<void()>& drawFrame);
