#pragma once
// Dialog_Surver: "waiting for a connection" over the lobby. It listens on the online port
// while it is open and returns the first connection accepted, or -1 when the player goes back
// (もどる or Escape) or closes the window. It shows this PC's addresses, so the player can tell
// the other what to type.

#include <string>
#include <vector>

#include "platform/host_addresses.h"
#include "platform/tcp.h"
#include "ui/dialog.h"

class Dialog_Surver : public Dialog {
public:
    // Box (208, 136, 384 x 200); starts listening on the port (tests pass another one and
    // the addresses to show).
    explicit Dialog_Surver(const InterfaceSounds& sounds, int port = platform::onlinePort,
                           std::vector<std::string> addresses = platform::hostAddresses());
    ~Dialog_Surver() override;  // stops listening if still on
    int process() override;     // the accepted connection, -1 back, 0 still waiting
    void draw() override;

    Button backButton;
    // This PC's addresses as shown, at most maxShownAddresses of them.
    std::vector<std::string> addresses;
    static constexpr std::size_t maxShownAddresses = 4;
    // False when listening could not start (the port is taken): the caller tells the player
    // instead of running the dialog.
    bool listening = false;
};
