#include "net/network_wait.h"

#include "platform/platform.h"

WaitEnd waitForBytes(platform::Connection connection, std::size_t count,
                     std::chrono::milliseconds silence, const std::function<void()>& drawFrame) {
    auto lastHeard = std::chrono::steady_clock::now();
    long lastWaiting = 0;
    while (platform::processMessages()) {
        // Loss first, bytes second, so bytes that arrived just before the end still count.
        bool lost = platform::connectionLost(connection);
        long waiting = platform::bytesWaiting(connection);
        if (waiting >= static_cast<long>(count)) return WaitEnd::Arrived;
        if (waiting < 0 || lost) return WaitEnd::Lost;
        auto now = std::chrono::steady_clock::now();
        if (waiting != lastWaiting) {
            lastWaiting = waiting;
            lastHeard = now;
        }
        if (now - lastHeard > silence) return WaitEnd::Silent;
        if (drawFrame) drawFrame();
        platform::requestFrame();
        platform::present();
        // A short sleep on the network: an unpaced (headless) frame loop must not spin a core.
        platform::waitNetwork(2);
    }
    return WaitEnd::WindowClosed;
}
