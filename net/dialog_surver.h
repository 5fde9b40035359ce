#pragma once
// Dialog_Surver: "waiting for a connection" over the lobby. It listens on the online port
// while it is open and returns the first connection accepted, or -1 when the player goes back
// (もどる or Escape) or closes the window.

#include "platform/tcp.h"
#include "ui/dialog.h"

class Dialog_Surver : public Dialog {
public:
    // Box (208, 192, 384 x 160); starts listening on the port (tests pass another one).
    explicit Dialog_Surver(const InterfaceSounds& sounds, int port = platform::onlinePort);
    ~Dialog_Surver() override;  // stops listening if still on
    int process() override;     // the accepted connection, -1 back, 0 still waiting
    void draw() override;

    Button backButton;
    // False when listening could not start (the port is taken): the caller tells the player
    // instead of running the dialog.
    bool listening = false;
};
