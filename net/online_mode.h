#pragma once
// OnlineMode: the lobby of an online match. One player picks a formation and waits for a
// connection; the other types the waiting PC's address and connects. Once joined, the waiting
// PC draws who moves first, sends it in one byte, and both PCs start the match, which from
// then on exchanges codes over the connection (TcpPeerLink).

#include <chrono>
#include <memory>
#include <string>

#include "ui/game_loop.h"
#include "platform/image_set.h"
#include "platform/tcp.h"
#include "ui/button.h"
#include "ui/interface_sounds.h"
#include "ui/mouse_state.h"
#include "ui/settings.h"

class OnlineMode : public GameLoop {
public:
    // How long the connecting PC waits for the first-player byte.
    static constexpr std::chrono::seconds firstByteSilence{15};
    // How long the whole setup may take at the connecting PC, from the connection standing to
    // the end marker, however the peer paces its bytes.
    static constexpr std::chrono::seconds setupLimit{60};

    // The background follows `settings`; `sounds` are the interface's. Both outlive the scene.
    OnlineMode(const Settings& settings, const InterfaceSounds& sounds);
    ~OnlineMode() override;
    void update() override;
    void draw() override;

    // The two roads into a match; each either ends the scene with the match in `next` or
    // leaves the lobby as it was.
    void waitForPlayer();
    void connectToPlayer();

    const InterfaceSounds& sounds;
    platform::ImageSet images;  // the lobby's pictures, freed with the scene
    std::unique_ptr<MouseState> mouse;
    std::unique_ptr<Button> waitButton, connectButton, backButton;
    int logo = -1;
    int background = -1;

private:
    // The lobby with a line of text over it, for the frames of a network wait.
    void drawWaiting(const std::string& text);
};

// The notice shown when the online port cannot be listened on.
extern const char* const noticeCannotListen;
